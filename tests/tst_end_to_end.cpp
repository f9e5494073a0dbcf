#include "print_server.h"
#include "printed_pages_check.h"
#include "sample_particulars.h"
#include "will_documents.h"
#include "will_type_catalogue.h"

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

/// What the user types into every window: no file may hold any of it.
const QList<QByteArray> typedWords{"Albert", "Mary Anne", "Peter James", "Susan Jane",
                                   "Twenty First"};

/// Every file created under the given directories, and under the directories
/// made in them later, while it watches; a file made and removed again counts.
class CreatedFiles {
public:
    explicit CreatedFiles(const QStringList &roots)
        : m_watch(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        for (const QString &root : roots)
            watchTree(root, false);
    }
    ~CreatedFiles() { close(m_watch); }
    CreatedFiles(const CreatedFiles &) = delete;
    CreatedFiles &operator=(const CreatedFiles &) = delete;

    /// The files created since the last call.
    QStringList take()
    {
        alignas(inotify_event) char buffer[16384];
        ssize_t length;
        while ((length = read(m_watch, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < length;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                at += ssize_t(sizeof(inotify_event) + event->len);
                if (event->len == 0)
                    continue;
                const QString path
                    = m_dirs.value(event->wd) + u'/' + QFile::decodeName(event->name);
                if (event->mask & IN_ISDIR)
                    watchTree(path, true);
                else
                    m_created.append(path);
            }
        }
        return std::exchange(m_created, {});
    }

private:
    void watchTree(const QString &root, bool isNew)
    {
        watch(root);
        // What was made in a new directory before it was watched counts too.
        QDirIterator entries(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                             QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QFileInfo entry(entries.next());
            if (entry.isDir())
                watch(entry.filePath());
            else if (isNew)
                m_created.append(entry.filePath());
        }
    }
    void watch(const QString &dir)
    {
        const int descriptor = inotify_add_watch(m_watch, QFile::encodeName(dir).constData(),
                                                 IN_CREATE | IN_MOVED_TO | IN_ONLYDIR);
        if (descriptor >= 0)
            m_dirs.insert(descriptor, dir);
    }

    int m_watch;
    QHash<int, QString> m_dirs;
    QStringList m_created;
};

} // namespace

Q_DECLARE_METATYPE(WillType)

// The real program, started from another directory on a real display, driven
// from the keyboard alone through its menus and windows, printing every will
// to a real print server, whose received PDFs are read back and checked line
// by line. Runs under tools/with_display.sh; keys go in through the X test extension.
class tst_EndToEnd : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void printsEveryWill_data();
    void printsEveryWill();
    void yesGivesTwoCompleteJobs();
    void killedMidPrintLeavesNoFile();

private:
    bool xdotool(const QStringList &arguments, QString *output = nullptr);
    /// Waits for a window of the name to have the keyboard; with no time,
    /// whether it has it now.
    bool waitForFocus(const QString &windowName, int timeoutMs = 30000);
    void key(const QString &keys) { QVERIFY(xdotool({u"key"_s, u"--delay"_s, u"40"_s, keys})); }
    void typeInto(const QString &text)
    {
        QVERIFY(xdotool({u"type"_s, u"--delay"_s, u"10"_s, text}));
    }
    void openWill(WillType type);
    void typeParticulars(WillType type);
    void printFrom(WillType type, const QString &copiesAnswer);
    void checkJob(const QString &document, WillType type, QSizeF paper);
    void checkNoWillFile(const QStringList &created);

    PrintServer m_server;
    QTemporaryDir m_programDir; ///< a fresh copy of the program's directory
    QTemporaryDir m_home;
    QTemporaryDir m_temp; ///< the program's TMPDIR
    QTemporaryDir m_runtime; ///< the program's XDG_RUNTIME_DIR
    QTemporaryDir m_startDir;
    std::unique_ptr<CreatedFiles> m_created; ///< in the program's own directories
    QProcess m_program;
    QString m_mainWindow;
    WillParticulars m_typed; ///< what the program's shared record holds
};

bool tst_EndToEnd::xdotool(const QStringList &arguments, QString *output)
{
    QProcess process;
    process.start(u"xdotool"_s, arguments);
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return false;
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    return true;
}

bool tst_EndToEnd::waitForFocus(const QString &windowName, int timeoutMs)
{
    const auto focused = [&] {
        QString name;
        return xdotool({u"getwindowfocus"_s, u"getwindowname"_s}, &name) && name == windowName;
    };
    if (timeoutMs == 0)
        return focused();
    return QTest::qWaitFor(focused, timeoutMs);
}

void tst_EndToEnd::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("DISPLAY"), "run under tools/with_display.sh");
    QVERIFY(m_server.start(u"A4"_s));
    // The program built here, from a fresh copy of its directory; or, for the
    // package test, the installed program named by QUILLMERE_PROGRAM.
    QString program = qEnvironmentVariable("QUILLMERE_PROGRAM");
    if (program.isEmpty()) {
        for (const QFileInfo &file :
             QDir(QStringLiteral(QUILLMERE_PROGRAM_DIR)).entryInfoList(QDir::Files))
            QVERIFY(QFile::copy(file.filePath(), m_programDir.filePath(file.fileName())));
        program = m_programDir.filePath(u"quillmere96"_s);
        QVERIFY(
            QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"QT_QPA_PLATFORM"_s); // a real display
    environment.insert(u"HOME"_s, m_home.path());
    environment.insert(u"TMPDIR"_s, m_temp.path());
    environment.insert(u"XDG_RUNTIME_DIR"_s, m_runtime.path());
    m_created = std::make_unique<CreatedFiles>(
        QStringList{m_home.path(), m_temp.path(), m_runtime.path()});
    environment.insert(u"CUPS_SERVER"_s, qEnvironmentVariable("CUPS_SERVER"));
    m_program.setProcessEnvironment(environment);
    m_program.setWorkingDirectory(m_startDir.path());
    m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_program.start(program, {});
    QVERIFY(m_program.waitForStarted());
    // Found once it is shown: a slow start (a sanitizer build) maps it late.
    const bool shown = QTest::qWaitFor(
        [&] {
            return m_program.state() == QProcess::NotRunning
                || xdotool({u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"^Quillmere$"_s},
                           &m_mainWindow);
        },
        60000);
    QVERIFY2(
        m_program.state() == QProcess::Running,
        qPrintable(u"the program ended at start-up with status %1"_s.arg(m_program.exitCode())));
    QVERIFY2(shown, "the main window was not shown within a minute");
    m_mainWindow = m_mainWindow.split(u'\n').first();
}

void tst_EndToEnd::cleanupTestCase()
{
    if (m_program.state() != QProcess::NotRunning) {
        // File > Exit, from the keyboard.
        xdotool({u"windowfocus"_s, u"--sync"_s, m_mainWindow});
        xdotool({u"key"_s, u"--delay"_s, u"60"_s, u"alt+f"_s, u"Return"_s});
        // What was typed is forgotten on Yes to the question that asks so,
        // once it has the keyboard: it bears the main window's name, and is
        // told from it by its window.
        const bool asked = QTest::qWaitFor(
            [&] {
                QString focus;
                return m_program.state() == QProcess::NotRunning
                    || (xdotool({u"getwindowfocus"_s}, &focus) && focus != m_mainWindow
                        && xdotool({u"getwindowname"_s, focus}, &focus) && focus == u"Quillmere"_s);
            },
            60000);
        if (asked && m_program.state() != QProcess::NotRunning)
            xdotool({u"key"_s, u"--delay"_s, u"60"_s, u"alt+y"_s});
        QVERIFY(m_program.waitForFinished(60000));
        QCOMPARE(m_program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_program.exitCode(), 0);
    }

    // Nothing the user typed was written anywhere, even by a program killed
    // while it printed.
    for (const QString &root :
         {m_home.path(), m_temp.path(), m_runtime.path(), m_programDir.path(), m_startDir.path()}) {
        QDirIterator files(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray content = file.readAll();
            // The files delivered with the program are as they came.
            QFile delivered(
                QDir(QStringLiteral(QUILLMERE_PROGRAM_DIR)).filePath(QFileInfo(file).fileName()));
            if (root == m_programDir.path() && delivered.open(QIODevice::ReadOnly)
                && delivered.readAll() == content)
                continue;
            for (const QByteArray &typed : typedWords)
                QVERIFY2(!content.contains(typed), qPrintable(file.fileName()));
            // A will is compressed in its PDF: no PDF is left either.
            QVERIFY2(!content.startsWith("%PDF"), qPrintable(file.fileName()));
        }
    }
}

void tst_EndToEnd::openWill(WillType type)
{
    // Create A Will > Husband, Wife or Single Person > ... by the arrow keys.
    static const QHash<WillType, QString> paths{
        {WillType::HusbandSimple, u"Right Return"_s},
        {WillType::HusbandChildren, u"Right Down Right Return"_s},
        {WillType::HusbandSiblings, u"Right Down Right Down Return"_s},
        {WillType::WifeSimple, u"Down Right Return"_s},
        {WillType::WifeChildren, u"Down Right Down Right Return"_s},
        {WillType::WifeSiblings, u"Down Right Down Right Down Return"_s},
        {WillType::SingleParents, u"Down Down Right Return"_s},
        {WillType::SingleSiblings, u"Down Down Right Down Return"_s},
    };
    QVERIFY(QTest::qWaitFor(
        [&] {
            return xdotool({u"windowfocus"_s, u"--sync"_s, m_mainWindow});
        },
        20000));
    QStringList keys{u"key"_s, u"--delay"_s, u"60"_s, u"alt+c"_s};
    keys += paths.value(type).split(u' ');
    QVERIFY(xdotool(keys));
    QVERIFY(waitForFocus(catalogueRow(type).caption.toString()));
    // Let the new window settle before the first key: a key that arrives while
    // it is still being mapped can be lost.
    QTest::qWait(150);
}

void tst_EndToEnd::typeParticulars(WillType type)
{
    const WillTypeRow &row = catalogueRow(type);
    const QString window = row.window.toString();
    const QHash<Particular, QString> values{
        {Particular::TestatorName, u"John Albert Smith of "_s + window},
        {Particular::FirstNominee, u"Mary Anne Smith"_s},
        {Particular::AlternateExecutor, u"Peter James Brown"_s},
        {Particular::GuardianName, u"Susan Jane Brown"_s},
        {Particular::SigningDay, todayInWords().day},
        {Particular::SigningMonth, todayInWords().month},
        {Particular::SigningYear, todayInWords().year},
    };
    // Each box in turn, Tab to the next, as the hover help asks.
    for (const std::optional<EntryRow> &entry : row.rows) {
        if (!entry)
            continue;
        // Every window shows what was typed into the last: it is replaced.
        key(u"ctrl+a"_s);
        typeInto(values.value(entry->particular));
        m_typed.write(entry->particular, values.value(entry->particular));
        key(u"Tab"_s);
    }
}

/// Opens the will type's window from the menu, types every box, presses Print
/// and answers the copies question with the key given.
void tst_EndToEnd::printFrom(WillType type, const QString &copiesAnswer)
{
    openWill(type);
    if (QTest::currentTestFailed())
        return;
    typeParticulars(type);
    key(u"space"_s); // Tab after the year lands on Print
    // A queue given another paper just now may not yet have been asked by
    // the view: then Print says so, sends nothing, and prints on the new
    // paper when pressed again from where the keyboard is put back.
    const QString changed = u"The Printer's Paper Has Changed"_s;
    QVERIFY(QTest::qWaitFor(
        [&] { return waitForFocus(u"Copies"_s, 0) || waitForFocus(changed, 0); }, 30000));
    if (waitForFocus(changed, 0)) {
        key(u"Return"_s);
        QVERIFY(waitForFocus(catalogueRow(type).caption.toString()));
        key(u"space"_s);
        QVERIFY(waitForFocus(u"Copies"_s));
    }
    key(copiesAnswer);
}

void tst_EndToEnd::checkJob(const QString &document, WillType type, QSizeF paper)
{
    QString error;
    const QList<PdfPage> pages = readPdf(document, &error);
    QVERIFY2(!pages.isEmpty(), qPrintable(error));
    for (const PdfPage &page : pages)
        QCOMPARE(QSizeF(page.width, page.height), paper);
    checkPrintedPages(pages, compose(willDocument(type), m_typed), 18);
}

void tst_EndToEnd::printsEveryWill_data()
{
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QSizeF>("points");
    QTest::addColumn<WillType>("type");
    for (const auto &[paper, points] :
         {std::pair{u"A4"_s, QSizeF(595, 842)}, std::pair{u"Letter"_s, QSizeF(612, 792)}}) {
        for (const WillTypeRow &row : willTypeCatalogue())
            QTest::addRow("%s on %s", row.window.toLatin1().constData(), qPrintable(paper))
                << paper << points << row.type;
    }
}

void tst_EndToEnd::printsEveryWill()
{
    QFETCH(QString, paper);
    QFETCH(QSizeF, points);
    QFETCH(WillType, type);
    QVERIFY(m_server.run(
        u"lpadmin"_s,
        {u"-p"_s, QString::fromLatin1(PrintServer::queue), u"-o"_s, u"PageSize="_s + paper}));
    const qsizetype jobsBefore = m_server.jobDocuments().size();

    printFrom(type, u"Escape"_s); // No: the window closes
    if (QTest::currentTestFailed())
        return;

    QVERIFY(
        QTest::qWaitFor([&] { return m_server.jobDocuments().size() == jobsBefore + 1; }, 20000));
    checkJob(m_server.jobDocuments().last(), type, points);
    checkNoWillFile(m_created->take());
}

/// No file made while the program printed may hold the will. The only files
/// a print may make are the caches of the program's libraries, in its cache
/// and runtime directories (fontconfig makes its caches under a temporary name
/// and renames them); none of those may be a PDF or hold anything typed.
void tst_EndToEnd::checkNoWillFile(const QStringList &created)
{
    const QStringList cacheDirs{m_home.filePath(u".cache/"_s), m_runtime.path() + u'/'};
    for (const QString &path : created) {
        qInfo("created while printing: %s", qPrintable(path));
        QVERIFY2(std::any_of(cacheDirs.cbegin(), cacheDirs.cend(),
                             [&](const QString &dir) { return path.startsWith(dir); }),
                 qPrintable(path));
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue; // a cache's temporary name, renamed since
        const QByteArray content = file.readAll();
        QVERIFY2(!content.startsWith("%PDF"), qPrintable(path));
        for (const QByteArray &typed : typedWords)
            QVERIFY2(!content.contains(typed), qPrintable(path));
    }
}

void tst_EndToEnd::yesGivesTwoCompleteJobs()
{
    const qsizetype jobsBefore = m_server.jobDocuments().size();
    printFrom(WillType::SingleParents,
              u"Return"_s); // Yes, the default: one more copy, no more asking
    if (QTest::currentTestFailed())
        return;

    QVERIFY(
        QTest::qWaitFor([&] { return m_server.jobDocuments().size() == jobsBefore + 2; }, 20000));
    QTest::qWait(1000);
    QCOMPARE(m_server.jobDocuments().size(), jobsBefore + 2);
    for (const QString &document : m_server.jobDocuments().mid(jobsBefore))
        checkJob(document, WillType::SingleParents, QSizeF(612, 792));
    // The copy is said to have printed, as the will was; OK ends it.
    QVERIFY(waitForFocus(u"Copies"_s));
    key(u"Return"_s);
    QVERIFY(waitForFocus(catalogueRow(WillType::SingleParents).caption.toString()));
    // The window stays open.
    QString found;
    QVERIFY(xdotool({u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"^Quillmere 96$"_s}, &found));
    QVERIFY(!found.isEmpty());
}

void tst_EndToEnd::killedMidPrintLeavesNoFile()
{
    // GIVEN a will typed, and a watch on the print server for its document
    openWill(WillType::HusbandChildren);
    if (QTest::currentTestFailed())
        return;
    typeParticulars(WillType::HusbandChildren);
    const int spool = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(inotify_add_watch(spool, QFile::encodeName(m_server.spool()).constData(), IN_CREATE)
            >= 0);
    m_created->take();

    // WHEN Print is pressed and the program killed as its will reaches the
    // print server, the moment a spool file of its own would still be there
    key(u"space"_s);
    pollfd watched{spool, POLLIN, 0};
    const bool arriving = poll(&watched, 1, 30000) == 1;
    ::kill(pid_t(m_program.processId()), SIGKILL);
    close(spool);
    QVERIFY(arriving);
    QVERIFY(m_program.waitForFinished(15000));
    QCOMPARE(m_program.exitStatus(), QProcess::CrashExit);

    // THEN no file was made for the will (cleanupTestCase reads what is left
    // in the program's directories)
    checkNoWillFile(m_created->take());
}

QTEST_MAIN(tst_EndToEnd)
#include "tst_end_to_end.moc"

#include "print_server.h"
#include "printed_pages_check.h"
#include "will_documents.h"
#include "will_type_catalogue.h"

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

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

private:
    bool xdotool(const QStringList &arguments, QString *output = nullptr);
    bool waitForFocus(const QString &windowName);
    void key(const QString &keys) { QVERIFY(xdotool({u"key"_s, u"--delay"_s, u"40"_s, keys})); }
    void typeInto(const QString &text)
    {
        QVERIFY(xdotool({u"type"_s, u"--delay"_s, u"10"_s, text}));
    }
    void openWill(WillType type);
    void typeParticulars(WillType type);
    void printFrom(WillType type, const QString &copiesAnswer);
    void checkJob(const QString &document, WillType type, QSizeF paper);

    PrintServer m_server;
    QTemporaryDir m_programDir; ///< a fresh copy of the program's directory
    QTemporaryDir m_home;
    QTemporaryDir m_startDir;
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

bool tst_EndToEnd::waitForFocus(const QString &windowName)
{
    return QTest::qWaitFor(
        [&] {
            QString name;
            return xdotool({u"getwindowfocus"_s, u"getwindowname"_s}, &name) && name == windowName;
        },
        30000);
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
    if (m_program.state() == QProcess::NotRunning)
        return;
    // File > Exit, from the keyboard.
    xdotool({u"windowfocus"_s, u"--sync"_s, m_mainWindow});
    xdotool({u"key"_s, u"--delay"_s, u"60"_s, u"alt+f"_s, u"Return"_s});
    QVERIFY(m_program.waitForFinished(15000));
    QCOMPARE(m_program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_program.exitCode(), 0);

    // Nothing the user typed was written anywhere.
    for (const QString &root : {m_home.path(), m_programDir.path(), m_startDir.path()}) {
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
            for (const char *typed :
                 {"Albert", "Mary Anne", "Peter James", "Susan Jane", "Twenty First"})
                QVERIFY2(!content.contains(typed), qPrintable(file.fileName()));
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
        {Particular::SigningDay, u"Twenty First"_s},
        {Particular::SigningMonth, u"May"_s},
        {Particular::SigningYear, u"1996"_s},
    };
    // Each box in turn, Tab to the next, as the hover help asks.
    for (const std::optional<EntryRow> &entry : row.rows) {
        if (!entry)
            continue;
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
    QVERIFY(waitForFocus(u"Copies"_s));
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
    // The window stays open.
    QString found;
    QVERIFY(xdotool({u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"^Quillmere 96$"_s}, &found));
    QVERIFY(!found.isEmpty());
}

QTEST_MAIN(tst_EndToEnd)
#include "tst_end_to_end.moc"

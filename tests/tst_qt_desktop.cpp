#include "failure.h"
#include "planted_program.h"
#include "qt_desktop.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

using namespace Qt::StringLiterals;

class tst_QtDesktop : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void launchPassesEachWordAsOneArgument_data();
    void launchPassesEachWordAsOneArgument();
    void launchFailureNamesTheProgram_data();
    void launchFailureNamesTheProgram();
    void desktopMappingsFindTheHelpViewerBesideTheProgram();
    void theAffidavitOpensAsANewDocument();
    void theHelpViewerIsToldTheSectionToOpenAt();
    void programsAreFoundAtLaunchOnTheAbsolutePath_data();
    void programsAreFoundAtLaunchOnTheAbsolutePath();
    void aMissingWordProcessorIsNamedForTheUser();
    void aLaunchedProgramSearchesNoRelativeDirectory_data();
    void aLaunchedProgramSearchesNoRelativeDirectory();
    void aWatchedProgramIsToldOnceWhenItEnds_data();
    void aWatchedProgramIsToldOnceWhenItEnds();
    void aWatchGoesWithTheObjectItTells();

    void loadsTheDeliveredPicture();
    void pictureFailureNamesTheFileAndSaysWhy_data();
    void pictureFailureNamesTheFileAndSaysWhy();

    void changeDirectoryFailureIsRaised();

    void messageBoxAnswers_data();
    void messageBoxAnswers();

private:
    /// Writes the recorder into a directory under a name of its own choosing.
    bool placeRecorder(const QString &directory, const QString &name);
    /// The lines the recorder wrote in a directory, once it has run.
    QStringList recordedLines(const QString &directory);
    /// Writes into a directory a program that writes its process id to "pid"
    /// there and ends once a file "go" appears beside it; its path.
    QString placeWaiter(const QString &directory);
    /// The process number the waiter placed in the directory writes once it
    /// runs, or 0 where it wrote none within 30 seconds.
    pid_t waiterPid(const QString &directory);

    QTemporaryDir m_dir;
    QString m_recorder;
};

namespace {

/// Sets PATH for the life of a test and puts the old one back.
class PathFor {
public:
    explicit PathFor(const QString &path)
        : m_saved(qgetenv("PATH"))
    {
        qputenv("PATH", path.toLocal8Bit());
    }
    ~PathFor() { qputenv("PATH", m_saved); }
    PathFor(const PathFor &) = delete;
    PathFor &operator=(const PathFor &) = delete;

private:
    QByteArray m_saved;
};

/// Makes a directory the working directory for the life of a test.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const QString &path)
        : m_saved(QDir::currentPath())
    {
        QDir::setCurrent(path);
    }
    ~WorkingDirectory() { QDir::setCurrent(m_saved); }
    WorkingDirectory(const WorkingDirectory &) = delete;
    WorkingDirectory &operator=(const WorkingDirectory &) = delete;

private:
    QString m_saved;
};

/// How many descriptors of processes this process holds open.
int processDescriptorsOpen()
{
    int open = 0;
    const QDir descriptors(u"/proc/self/fd"_s);
    for (const QString &entry : descriptors.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        char target[64] = {};
        const QByteArray path = QFile::encodeName(descriptors.filePath(entry));
        if (::readlink(path.constData(), target, sizeof target - 1) > 0
            && qstrcmp(target, "anon_inode:[pidfd]") == 0)
            ++open;
    }
    return open;
}

/// Whether the process of that id has ended, asked of the system itself.
bool hasEnded(pid_t pid)
{
    const int descriptor = int(::syscall(SYS_pidfd_open, pid, 0));
    if (descriptor < 0)
        return errno == ESRCH;
    pollfd ended{descriptor, POLLIN, 0};
    const bool readable = ::poll(&ended, 1, 0) == 1;
    ::close(descriptor);
    return readable;
}

} // namespace

void tst_QtDesktop::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // A stand-in program that writes where its standard output goes, then each
    // of its arguments on a line of its own.
    m_recorder = m_dir.filePath(u"recorder"_s);
    QVERIFY(placeRecorder(m_dir.path(), u"recorder"_s));
}

bool tst_QtDesktop::placeRecorder(const QString &directory, const QString &name)
{
    // It finds its own tools whatever PATH the test gives it.
    QFile script(QDir(directory).filePath(name));
    if (!script.open(QIODevice::WriteOnly))
        return false;
    script.write("#!/bin/sh\n"
                 "PATH=/usr/bin:/bin\n"
                 "out=\"$(dirname \"$0\")/arguments.txt\"\n"
                 "where=$(readlink /proc/$$/fd/1)\n"
                 "echo \"$where\" > \"$out.tmp\"\n"
                 "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"$out.tmp\"\n"
                 "mv \"$out.tmp\" \"$out\"\n");
    script.close();
    return script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QStringList tst_QtDesktop::recordedLines(const QString &directory)
{
    const QString written = QDir(directory).filePath(u"arguments.txt"_s);
    if (!QTest::qWaitFor([&] { return QFile::exists(written); }, 10000))
        return {};
    QFile file(written);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

pid_t tst_QtDesktop::waiterPid(const QString &directory)
{
    const QString pidFile = QDir(directory).filePath(u"pid"_s);
    if (!QTest::qWaitFor([&] { return QFile::exists(pidFile); }, 30000))
        return 0;
    QFile written(pidFile);
    if (!written.open(QIODevice::ReadOnly))
        return 0;
    return written.readAll().trimmed().toInt();
}

QString tst_QtDesktop::placeWaiter(const QString &directory)
{
    const QString path = QDir(directory).filePath(u"waiter"_s);
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return {};
    script.write("#!/bin/sh\n"
                 "PATH=/usr/bin:/bin\n"
                 "here=$(dirname \"$0\")\n"
                 "echo $$ > \"$here/pid.tmp\"\n"
                 "mv \"$here/pid.tmp\" \"$here/pid\"\n"
                 "while [ ! -e \"$here/go\" ]; do sleep 0.02; done\n");
    script.close();
    if (!script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return {};
    return path;
}

void tst_QtDesktop::launchPassesEachWordAsOneArgument_data()
{
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("affidavit") << u"write.exe affid.doc"_s
                               << QStringList{u"--writer"_s, u"affid.doc"_s};
    QTest::newRow("program name in any case")
        << u"WRITE.EXE affid.doc"_s << QStringList{u"--writer"_s, u"affid.doc"_s};
    // Nothing in a file name reaches a shell.
    QTest::newRow("shell characters stay in the argument")
        << u"write.exe \"my file;$(touch pwned) `id`.doc\""_s
        << QStringList{u"--writer"_s, u"my file;$(touch pwned) `id`.doc"_s};
}

void tst_QtDesktop::launchPassesEachWordAsOneArgument()
{
    QFETCH(QString, commandLine);
    QFETCH(QStringList, arguments);
    const QString written = m_dir.filePath(u"arguments.txt"_s);
    QFile::remove(written);
    QtProgramLauncher launcher(
        {{u"write.exe"_s, m_recorder, {u"--writer"_s}, u"the word processor"_s}});

    launcher.launch(commandLine, NormalWindowWithFocus);

    QStringList lines = recordedLines(m_dir.path());
    QVERIFY(!lines.isEmpty());
    QCOMPARE(lines.takeFirst(), u"/dev/null"_s); // the launched program never holds our output
    QCOMPARE(lines, arguments);
    QVERIFY(!QFile::exists(m_dir.filePath(u"pwned"_s)));
    QVERIFY(!QFile::exists(u"pwned"_s));
}

void tst_QtDesktop::launchFailureNamesTheProgram_data()
{
    QTest::addColumn<QList<ProgramMapping>>("mappings");
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QString>("named");

    QTest::newRow("no word processor installed")
        << QList<ProgramMapping>{{u"write.exe"_s, {}, {}, u"the word processor"_s}}
        << u"write.exe affid.doc"_s << u"the word processor"_s;
    QTest::newRow("help viewer missing")
        << QList<ProgramMapping>{{u"winhelp.exe"_s,
                                  u"/nonexistent/quillmere96-help"_s,
                                  {},
                                  u"the help viewer"_s}}
        << u"Winhelp.exe QMR95HLP.hlp"_s << u"the help viewer"_s;
    QTest::newRow("unknown program") << QList<ProgramMapping>{} << u"no-such-program-here.exe x"_s
                                     << u"no-such-program-here.exe"_s;
}

void tst_QtDesktop::launchFailureNamesTheProgram()
{
    QFETCH(QList<ProgramMapping>, mappings);
    QFETCH(QString, commandLine);
    QFETCH(QString, named);
    QtProgramLauncher launcher(mappings);
    try {
        launcher.launch(commandLine, NormalWindowWithFocus);
        QFAIL("the launch did not fail");
    } catch (const Failure &failure) {
        QVERIFY2(failure.message().contains(named), qPrintable(failure.message()));
    }
}

void tst_QtDesktop::desktopMappingsFindTheHelpViewerBesideTheProgram()
{
    const QList<ProgramMapping> mappings = QtProgramLauncher::desktopMappings(u"/opt/q"_s);
    const auto help = std::find_if(mappings.cbegin(), mappings.cend(),
                                   [](const auto &m) { return m.commandName == u"winhelp.exe"_s; });
    QVERIFY(help != mappings.cend());
    QCOMPARE(help->executable, u"/opt/q/quillmere96-help"_s);
}

void tst_QtDesktop::theAffidavitOpensAsANewDocument()
{
    // GIVEN the word processor on the PATH (here the recorder in its place)
    QTemporaryDir tools;
    QVERIFY(placeRecorder(tools.path(), u"soffice"_s));
    PathFor path(tools.path());
    QtProgramLauncher launcher(QtProgramLauncher::desktopMappings(u"/opt/q"_s));

    // WHEN the menu's command line is launched
    launcher.launch(u"write.exe affid.doc"_s, NormalWindowWithFocus);

    // THEN the delivered form is the template of a new document, so that
    // saving asks for a name of its own.
    QStringList lines = recordedLines(tools.path());
    QVERIFY(!lines.isEmpty());
    lines.removeFirst();
    QCOMPARE(lines, (QStringList{u"--writer"_s, u"-n"_s, u"affid.doc"_s}));
}

void tst_QtDesktop::theHelpViewerIsToldTheSectionToOpenAt()
{
    // GIVEN the help viewer beside the program (here the recorder in its place)
    QTemporaryDir program;
    QVERIFY(placeRecorder(program.path(), u"quillmere96-help"_s));
    QtProgramLauncher launcher(QtProgramLauncher::desktopMappings(program.path()));

    // WHEN the command line for a section of the help is launched
    launcher.launch(u"Winhelp.exe QMR95HLP.hlp signing"_s, NormalWindowWithFocus);

    // THEN the viewer is given the help file and the section's name, as they
    // stand.
    QStringList lines = recordedLines(program.path());
    QVERIFY(!lines.isEmpty());
    lines.removeFirst();
    QCOMPARE(lines, (QStringList{u"QMR95HLP.hlp"_s, u"signing"_s}));
}

void tst_QtDesktop::programsAreFoundAtLaunchOnTheAbsolutePath_data()
{
    QTest::addColumn<QString>("relativeEntries"); // put before the absolute one

    QTest::newRow("dot first") << u"."_s;
    QTest::newRow("empty entry first") << u""_s;
    QTest::newRow("relative directory first") << u"bin"_s;
    QTest::newRow("all three") << u".::bin"_s;
}

void tst_QtDesktop::programsAreFoundAtLaunchOnTheAbsolutePath()
{
    QFETCH(QString, relativeEntries);
    // GIVEN a planted soffice in the starting directory and in a relative
    // "bin" under it, the program started from there with only the
    // relative PATH entries
    QTemporaryDir start;
    QVERIFY(plantProgram(start.path(), u"soffice"_s));
    WorkingDirectory startedFrom(start.path());
    std::optional<PathFor> path(std::in_place, relativeEntries);
    QtProgramLauncher launcher(QtProgramLauncher::desktopMappings(u"/opt/q"_s));

    // WHEN the word processor is installed on an absolute PATH entry after
    // the launcher was made, and the affidavit is opened
    QTemporaryDir tools;
    QVERIFY(placeRecorder(tools.path(), u"soffice"_s));
    path.emplace(relativeEntries + QDir::listSeparator() + tools.path());
    launcher.launch(u"write.exe affid.doc"_s, NormalWindowWithFocus);

    // THEN the one on the absolute entry runs, found when it was launched;
    // one launch starts one program, so the planted ones did not.
    QVERIFY(!recordedLines(tools.path()).isEmpty());
    QVERIFY(!QFile::exists(start.filePath(u"planted-ran"_s)));
    QVERIFY(!QFile::exists(start.filePath(u"bin/planted-ran"_s)));

    // and with no absolute entry at all, nothing is found rather than a
    // planted program.
    path.emplace(relativeEntries);
    QVERIFY_THROWS_EXCEPTION(Failure,
                             launcher.launch(u"write.exe affid.doc"_s, NormalWindowWithFocus));
    QVERIFY_THROWS_EXCEPTION(Failure,
                             launcher.launch(u"soffice affid.doc"_s, NormalWindowWithFocus));
    QTest::qWait(200);
    QVERIFY(!QFile::exists(start.filePath(u"planted-ran"_s)));
    QVERIFY(!QFile::exists(start.filePath(u"bin/planted-ran"_s)));
}

void tst_QtDesktop::aMissingWordProcessorIsNamedForTheUser()
{
    // GIVEN a desktop with neither the word processor nor an opener
    QTemporaryDir empty;
    PathFor path(empty.path());
    QtProgramLauncher launcher(QtProgramLauncher::desktopMappings(u"/opt/q"_s));
    try {
        launcher.launch(u"write.exe affid.doc"_s, NormalWindowWithFocus);
        QFAIL("the launch did not fail");
    } catch (const Failure &failure) {
        // The user is told what is missing in words they know.
        QVERIFY2(failure.message().contains(u"LibreOffice Writer"_s),
                 qPrintable(failure.message()));
        QVERIFY2(!failure.message().contains(u"write.exe"_s, Qt::CaseInsensitive),
                 qPrintable(failure.message()));
    }
}

void tst_QtDesktop::aLaunchedProgramSearchesNoRelativeDirectory_data()
{
    QTest::addColumn<QString>("relativeEntry"); // put before the absolute ones

    QTest::newRow("dot") << u"."_s;
    QTest::newRow("empty entry") << u""_s;
    QTest::newRow("relative directory") << u"bin"_s;
}

void tst_QtDesktop::aLaunchedProgramSearchesNoRelativeDirectory()
{
    QFETCH(QString, relativeEntry);
    // GIVEN a planted "uname" in the starting directory and in a relative
    // "bin" under it, a PATH that leads there first, and a word processor
    // that looks "uname" up by name, as LibreOffice's start-up script does
    QTemporaryDir start;
    QVERIFY(plantProgram(start.path(), u"uname"_s));
    QTemporaryDir tools;
    QFile office(tools.filePath(u"soffice"_s));
    QVERIFY(office.open(QIODevice::WriteOnly));
    office.write("#!/bin/sh\n"
                 "out=$(/usr/bin/dirname \"$0\")\n"
                 "{ uname; printf '%s\\n' \"$PATH\"; } > \"$out/ran.tmp\"\n"
                 "/bin/mv \"$out/ran.tmp\" \"$out/ran.txt\"\n");
    office.close();
    QVERIFY(office.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    WorkingDirectory startedFrom(start.path());
    PathFor path(relativeEntry + QDir::listSeparator() + tools.path() + u":/usr/bin:/bin"_s);
    QtProgramLauncher launcher(QtProgramLauncher::desktopMappings(u"/opt/q"_s));

    // WHEN the affidavit is opened
    launcher.launch(u"write.exe affid.doc"_s, NormalWindowWithFocus);

    // THEN the word processor found the real "uname", for its PATH holds only
    // absolute directories.
    const QString ran = tools.filePath(u"ran.txt"_s);
    QVERIFY(QTest::qWaitFor([&] { return QFile::exists(ran); }, 10000));
    QFile written(ran);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLocal8Bit(written.readAll()).split(u'\n');
    QCOMPARE(lines.value(0), u"Linux"_s);
    QCOMPARE(lines.value(1), tools.path() + u":/usr/bin:/bin"_s);
    QVERIFY(!QFile::exists(start.filePath(u"planted-ran"_s)));
    QVERIFY(!QFile::exists(start.filePath(u"bin/planted-ran"_s)));
}

void tst_QtDesktop::aWatchedProgramIsToldOnceWhenItEnds_data()
{
    QTest::addColumn<bool>("waits"); ///< else it ends as soon as it starts

    QTest::newRow("a program that ends at once") << false;
    QTest::newRow("a program that ends when told") << true;
}

void tst_QtDesktop::aWatchedProgramIsToldOnceWhenItEnds()
{
    QFETCH(bool, waits);
    QTemporaryDir dir;
    const QString waiter = placeWaiter(dir.path());
    QVERIFY(!waiter.isEmpty());
    QtProgramLauncher launcher({{u"waiter.exe"_s, waiter, {}, u"the waiter"_s}});
    const int descriptorsBefore = processDescriptorsOpen();
    QObject context;
    int ended = 0;

    // WHEN a program is launched and watched
    launcher.launchAndWatch(waits ? u"waiter.exe"_s : u"/bin/true"_s, NormalWindowWithFocus,
                            &context, [&ended] { ++ended; });

    // THEN it is never told of from within the launch
    QCOMPARE(ended, 0);
    if (waits) {
        // nor while the program runs: it has started, and waits,
        // however long the start took (the process started in between, to
        // leave the program detached, ended long ago)
        const pid_t pid = waiterPid(dir.path());
        QVERIFY(pid > 0);
        QVERIFY(!hasEnded(pid));
        QCOMPARE(ended, 0);
        QFile go(dir.filePath(u"go"_s));
        QVERIFY(go.open(QIODevice::WriteOnly));
    }

    // but once it has ended, and once only: the watch is gone with its
    // descriptor.
    QTRY_COMPARE_WITH_TIMEOUT(ended, 1, 30000);
    QTRY_COMPARE(processDescriptorsOpen(), descriptorsBefore);
    QCoreApplication::processEvents();
    QCOMPARE(ended, 1);
}

void tst_QtDesktop::aWatchGoesWithTheObjectItTells()
{
    QTemporaryDir dir;
    const QString waiter = placeWaiter(dir.path());
    QVERIFY(!waiter.isEmpty());
    QtProgramLauncher launcher({{u"waiter.exe"_s, waiter, {}, u"the waiter"_s}});
    const int descriptorsBefore = processDescriptorsOpen();
    auto context = std::make_unique<QObject>();
    int ended = 0;

    // GIVEN a watched program that runs
    launcher.launchAndWatch(u"waiter.exe"_s, NormalWindowWithFocus, context.get(),
                            [&ended] { ++ended; });
    const pid_t pid = waiterPid(dir.path());
    QVERIFY(pid > 0);
    QCOMPARE(processDescriptorsOpen(), descriptorsBefore + 1);

    // WHEN the object it tells goes first
    context.reset();

    // THEN its descriptor goes with it
    QCOMPARE(processDescriptorsOpen(), descriptorsBefore);

    // and the program's end, seen by the system, tells nobody.
    QFile go(dir.filePath(u"go"_s));
    QVERIFY(go.open(QIODevice::WriteOnly));
    QTRY_VERIFY_WITH_TIMEOUT(hasEnded(pid), 30000);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(ended, 0);
}

void tst_QtDesktop::loadsTheDeliveredPicture()
{
    QtPictureLoader loader;
    const QImage picture = loader.load(QStringLiteral(QUILLMERE_PROGRAM_DIR "/qmr96.rle"));
    QCOMPARE(picture.size(), QSize(446, 336));
}

void tst_QtDesktop::pictureFailureNamesTheFileAndSaysWhy_data()
{
    QTest::addColumn<QString>("made"); // "missing", "folder", "unreadable" or "content"
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("said");

    QFile delivered(QStringLiteral(QUILLMERE_PROGRAM_DIR "/qmr96.rle"));
    QVERIFY(delivered.open(QIODevice::ReadOnly));
    const QByteArray picture = delivered.readAll();

    QTest::newRow("missing") << u"missing"_s << QByteArray() << u"was not found"_s;
    QTest::newRow("a folder") << u"folder"_s << QByteArray() << u"is a folder, not a picture"_s;
    QTest::newRow("unreadable") << u"unreadable"_s << picture
                                << u"cannot be read: permission denied"_s;
    QTest::newRow("not a picture")
        << u"content"_s << QByteArray("this is not a bitmap\n") << u"could not be loaded"_s;
    QTest::newRow("header cut short")
        << u"content"_s << QByteArray("BM\x36\x00\x00\x00\x00\x00", 8) << u"is incomplete"_s;
    // The reader shows the part it has over black, as though whole.
    QTest::newRow("pixels cut short")
        << u"content"_s << picture.left(picture.size() / 2) << u"is incomplete"_s;
    QTest::newRow("last byte missing")
        << u"content"_s << picture.left(picture.size() - 1) << u"is incomplete"_s;
}

void tst_QtDesktop::pictureFailureNamesTheFileAndSaysWhy()
{
    QFETCH(QString, made);
    QFETCH(QByteArray, content);
    QFETCH(QString, said);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"qmr96.rle"_s);
    if (made == u"folder"_s) {
        QVERIFY(QDir(dir.path()).mkdir(u"qmr96.rle"_s));
    } else if (made != u"missing"_s) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        if (made == u"unreadable"_s) {
            QVERIFY(file.setPermissions(QFile::WriteOwner));
            // An administrator reads every file whatever its permissions.
            if (::access(QFile::encodeName(path).constData(), R_OK) == 0)
                QSKIP("Files without read permission are readable to this user.");
        }
    }

    QtPictureLoader loader;
    try {
        const QImage image = loader.load(path);
        QFAIL(qPrintable(u"the picture loaded, %1 by %2"_s.arg(image.width()).arg(image.height())));
    } catch (const Failure &failure) {
        QVERIFY2(failure.message().contains(path), qPrintable(failure.message()));
        QVERIFY2(failure.message().contains(said), qPrintable(failure.message()));
        QVERIFY2(!failure.message().contains(u"File not found"_s), qPrintable(failure.message()));
    }
}

void tst_QtDesktop::changeDirectoryFailureIsRaised()
{
    QtDirectories directories;
    const QString before = QDir::currentPath();
    QVERIFY_THROWS_EXCEPTION(Failure, directories.changeDirectory(m_dir.filePath(u"absent"_s)));
    QCOMPARE(QDir::currentPath(), before);
    directories.changeDirectory(m_dir.path());
    QCOMPARE(QDir::currentPath(), QDir(m_dir.path()).canonicalPath());
    directories.changeDirectory(before);
}

void tst_QtDesktop::messageBoxAnswers_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("icon");

    QTest::newRow("stop question, Enter is Yes")
        << MessageStyle::YesNoStop << int(Qt::Key_Return) << MessageAnswer::Yes
        << int(QMessageBox::Critical);
    QTest::newRow("stop question, Escape is No") << MessageStyle::YesNoStop << int(Qt::Key_Escape)
                                                 << MessageAnswer::No << int(QMessageBox::Critical);
    QTest::newRow("copies question after a printed will, Enter is Yes")
        << MessageStyle::YesNoQuestion << int(Qt::Key_Return) << MessageAnswer::Yes
        << int(QMessageBox::Question);
    QTest::newRow("copies question when printing is not known, Enter is No")
        << MessageStyle::YesNoQuestionNoDefault << int(Qt::Key_Return) << MessageAnswer::No
        << int(QMessageBox::Question);
    QTest::newRow("stop question with No the default, Enter is No")
        << MessageStyle::YesNoStopNoDefault << int(Qt::Key_Return) << MessageAnswer::No
        << int(QMessageBox::Critical);
    QTest::newRow("failure box, Enter is OK") << MessageStyle::OkExclamation << int(Qt::Key_Return)
                                              << MessageAnswer::Ok << int(QMessageBox::Warning);
}

void tst_QtDesktop::messageBoxAnswers()
{
    QFETCH(int, style);
    QFETCH(int, key);
    QFETCH(int, answer);
    QFETCH(int, icon);

    int seenIcon = -1;
    QString seenTitle;
    // A key sent before the box has the focus is lost, so wait for it.
    QTimer::singleShot(0, this, [&] {
        QTRY_VERIFY(qobject_cast<QMessageBox *>(QApplication::activeModalWidget()) != nullptr);
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QTRY_VERIFY(box->isAncestorOf(QApplication::focusWidget()));
        seenIcon = box->icon();
        seenTitle = box->windowTitle();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    });
    QtMessageBox messages;
    QCOMPARE(messages.show(u"Would You Like Another Copy Of This Will"_s, style, u"Copies"_s),
             answer);
    QCOMPARE(seenIcon, icon);
    QCOMPARE(seenTitle, u"Copies"_s);
}

QTEST_MAIN(tst_QtDesktop)
#include "tst_qt_desktop.moc"

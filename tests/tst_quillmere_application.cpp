#include "desktop_doubles.h"
#include "failure.h"
#include "planted_program.h"
#include "quillmere_application.h"

#include <QCommonStyle>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

using namespace Qt::StringLiterals;

namespace {

/// A style that keeps the identity of each palette it is handed.
class RecordingStyle : public QCommonStyle {
public:
    mutable QList<qint64> palettes;

    void drawPrimitive(PrimitiveElement, const QStyleOption *option, QPainter *,
                       const QWidget *) const override
    {
        palettes << option->palette.cacheKey();
    }
    void drawControl(ControlElement, const QStyleOption *option, QPainter *,
                     const QWidget *) const override
    {
        palettes << option->palette.cacheKey();
    }
    void drawComplexControl(ComplexControl, const QStyleOptionComplex *option, QPainter *,
                            const QWidget *) const override
    {
        palettes << option->palette.cacheKey();
    }
};

/// An object whose every event handler fails, as a start-up step or a window's
/// handler may.
class FailingObject : public QObject {
public:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User)
            throw Failure(u"The picture file \"/opt/q/qmr96.rle\" could not be loaded."_s);
        return QObject::event(event);
    }
};

/// Sets an environment variable for the life of a test and puts it back as
/// it was, set or not.
class VariableFor {
public:
    VariableFor(const char *name, const QByteArray &value)
        : m_name(name)
        , m_wasSet(qEnvironmentVariableIsSet(name))
        , m_saved(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~VariableFor()
    {
        if (m_wasSet)
            qputenv(m_name, m_saved);
        else
            qunsetenv(m_name);
    }
    VariableFor(const VariableFor &) = delete;
    VariableFor &operator=(const VariableFor &) = delete;

private:
    const char *m_name;
    bool m_wasSet;
    QByteArray m_saved;
};

/// The environment of a program started with no display of either kind
/// named, and no Wayland socket where Wayland's clients look by default.
QProcessEnvironment withoutDisplays(const QString &runtimeDirectory)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"WAYLAND_SOCKET"_s,
                                u"QT_QPA_PLATFORM"_s, u"XDG_SESSION_TYPE"_s, u"XAUTHORITY"_s})
        environment.remove(name);
    environment.insert(u"XDG_RUNTIME_DIR"_s, runtimeDirectory);
    return environment;
}

/// An X display number that no server on this machine holds.
QString unusedXDisplay()
{
    for (int number = 99;; ++number) {
        if (!QFile::exists(u"/tmp/.X%1-lock"_s.arg(number))
            && !QFile::exists(u"/tmp/.X11-unix/X%1"_s.arg(number)))
            return u":%1"_s.arg(number);
    }
}

} // namespace

class tst_QuillmereApplication : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void anUnhandledFailureIsShownAndEndsTheProgram();
    void windowFontsResolve_data();
    void windowFontsResolve();
    void stylesDrawOnePaletteForEachSetOfColours_data();
    void stylesDrawOnePaletteForEachSetOfColours();
    void withoutADisplayTheProgramsSaySoAndEnd_data();
    void withoutADisplayTheProgramsSaySoAndEnd();
    void anUnreachableDisplayIsNamedAndTheProgramsEnd_data();
    void anUnreachableDisplayIsNamedAndTheProgramsEnd();
    void aBrokenDesktopIsNamedAndTheProgramsEndSoon_data();
    void aBrokenDesktopIsNamedAndTheProgramsEndSoon();
    void aDisplayThatAdmitsTheProgramIsTaken();
    void startUpDropsRelativeSearchPaths_data();
    void startUpDropsRelativeSearchPaths();

private:
    QTemporaryDir m_dir;
    QProcess m_refusingServer; ///< an X server that admits only holders of its cookie
    QString m_refusingDisplay; ///< its display; empty when no X server could be started
    QProcess m_stoppedServer; ///< an X server stopped once it took connections
    QString m_stoppedDisplay; ///< its display; empty when no X server could be started
    QString m_silentCompositor; ///< a Wayland socket that takes connections and answers none
    int m_silentSocket = -1;
};

void tst_QuillmereApplication::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // An X authority file with one cookie, for whichever display the server
    // takes: an entry of the wildcard family with no address or number.
    const QString cookie = m_dir.filePath(u"Xauthority"_s);
    QFile authority(cookie);
    QVERIFY(authority.open(QIODevice::WriteOnly));
    QByteArray secret(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(secret.data()), 4);
    // Each field is a length of two bytes, most significant first, and the
    // bytes.
    QByteArray entry("\xff\xff", 2);
    for (const QByteArray &part :
         {QByteArray(), QByteArray(), QByteArray("MIT-MAGIC-COOKIE-1"), secret}) {
        const quint16 length = qToBigEndian<quint16>(quint16(part.size()));
        entry.append(reinterpret_cast<const char *>(&length), sizeof length).append(part);
    }
    authority.write(entry);
    authority.close();

    const QString server = QStandardPaths::findExecutable(u"Xvfb"_s);
    if (server.isEmpty())
        return;
    // The server reports its display once it takes connections.
    m_refusingServer.setStandardErrorFile(QProcess::nullDevice());
    m_refusingServer.start(server,
                           {u"-displayfd"_s, u"1"_s, u"-nolisten"_s, u"tcp"_s, u"-noreset"_s,
                            u"-auth"_s, cookie, u"-screen"_s, u"0"_s, u"320x240x24"_s});
    if (m_refusingServer.waitForReadyRead(20000))
        m_refusingDisplay = u":"_s + QString::fromLatin1(m_refusingServer.readLine().trimmed());

    // A Wayland socket that takes every connection and answers none, as a
    // compositor that is stopped or hung does.
    m_silentCompositor = m_dir.filePath(u"wayland-silent"_s);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(m_silentCompositor);
    QVERIFY(size_t(path.size()) < sizeof address.sun_path);
    std::memcpy(address.sun_path, path.constData(), path.size());
    m_silentSocket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    QVERIFY(m_silentSocket >= 0);
    QCOMPARE(::bind(m_silentSocket, reinterpret_cast<const sockaddr *>(&address), sizeof address),
             0);
    QCOMPARE(::listen(m_silentSocket, 16), 0);

    // A server that takes every connection and then answers none, as a
    // stopped or hung one does: the system still queues the connections.
    m_stoppedServer.setStandardErrorFile(QProcess::nullDevice());
    m_stoppedServer.start(
        server,
        {u"-displayfd"_s, u"1"_s, u"-nolisten"_s, u"tcp"_s, u"-screen"_s, u"0"_s, u"320x240x24"_s});
    if (m_stoppedServer.waitForReadyRead(20000)
        && ::kill(pid_t(m_stoppedServer.processId()), SIGSTOP) == 0)
        m_stoppedDisplay = u":"_s + QString::fromLatin1(m_stoppedServer.readLine().trimmed());
}

void tst_QuillmereApplication::cleanupTestCase()
{
    if (m_silentSocket >= 0)
        ::close(m_silentSocket);
    if (m_stoppedServer.state() != QProcess::NotRunning) {
        ::kill(pid_t(m_stoppedServer.processId()), SIGCONT);
        m_stoppedServer.terminate();
        m_stoppedServer.waitForFinished(10000);
    }
    if (m_refusingServer.state() != QProcess::NotRunning) {
        m_refusingServer.terminate();
        m_refusingServer.waitForFinished(10000);
    }
}

void tst_QuillmereApplication::anUnhandledFailureIsShownAndEndsTheProgram()
{
    auto *app = static_cast<QuillmereApplication *>(QCoreApplication::instance());
    FakeDesktop desktop;
    app->setMessageBox(&desktop.messages);
    FailingObject failing;

    QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
    QTimer::singleShot(10000, app, [] { QCoreApplication::exit(99); }); // in case nothing ends it
    const int status = QCoreApplication::exec();

    QCOMPARE(status, 1);
    QCOMPARE(desktop.messages.shown.size(), 1);
    QVERIFY(desktop.messages.shown.first().prompt.contains(u"/opt/q/qmr96.rle"_s));
    QCOMPARE(desktop.messages.shown.first().style, MessageStyle::OkExclamation);
    app->setMessageBox(nullptr);
}

void tst_QuillmereApplication::windowFontsResolve_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("fixedPitch");
    QTest::newRow("MS Sans Serif") << u"MS Sans Serif"_s << false;
    QTest::newRow("Times New Roman") << u"Times New Roman"_s << false;
    QTest::newRow("Courier New") << u"Courier New"_s << true;
}

void tst_QuillmereApplication::windowFontsResolve()
{
    // Each face the windows name resolves to one of the metric-compatible faces
    // that the set-up installs, never to an arbitrary default.
    QFETCH(QString, family);
    QFETCH(bool, fixedPitch);
    const QFontInfo info{QFont(family)};
    QVERIFY2(info.family().startsWith(u"Liberation"_s), qPrintable(info.family()));
    QCOMPARE(info.fixedPitch(), fixedPitch);
}

void tst_QuillmereApplication::stylesDrawOnePaletteForEachSetOfColours_data()
{
    QTest::addColumn<int>("call");
    QTest::newRow("primitive") << 0;
    QTest::newRow("control") << 1;
    QTest::newRow("complex control") << 2;
}

void tst_QuillmereApplication::stylesDrawOnePaletteForEachSetOfColours()
{
    QFETCH(int, call);
    // The program's windows are drawn through the shared palettes.
    QVERIFY(dynamic_cast<SharedPaletteStyle *>(QApplication::style()) != nullptr);

    // GIVEN palettes made apart, as each window makes its own: two with the
    // same colours and one with others
    auto *recording = new RecordingStyle;
    SharedPaletteStyle style(recording);
    const auto paletteWith = [](const QColor &text) {
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::ButtonText, text);
        return palette;
    };
    const QList<QPalette> palettes{paletteWith(Qt::darkRed), paletteWith(Qt::darkRed),
                                   paletteWith(Qt::darkGreen)};
    QVERIFY(palettes.at(0).cacheKey() != palettes.at(1).cacheKey());

    // WHEN each is drawn
    QImage image(8, 8, QImage::Format_ARGB32);
    QPainter painter(&image);
    for (const QPalette &palette : palettes) {
        QStyleOptionComplex option;
        option.palette = palette;
        if (call == 0)
            style.drawPrimitive(QStyle::PE_Frame, &option, &painter);
        else if (call == 1)
            style.drawControl(QStyle::CE_PushButton, &option, &painter);
        else
            style.drawComplexControl(QStyle::CC_ScrollBar, &option, &painter);
        QCOMPARE(option.palette.cacheKey(), palette.cacheKey()); // the caller's, put back
    }

    // THEN the style below sees one palette for the same colours, so that
    // what it caches under the palette is drawn once, and another for others.
    QCOMPARE(recording->palettes.size(), 3);
    QCOMPARE(recording->palettes.at(1), recording->palettes.at(0));
    QVERIFY(recording->palettes.at(2) != recording->palettes.at(0));
}

void tst_QuillmereApplication::withoutADisplayTheProgramsSaySoAndEnd_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("platform"); // QT_QPA_PLATFORM; empty: unset
    QTest::addColumn<QString>("said");

    const QString mainSays = u"Quillmere 96 needs a graphical desktop: no display found."_s;
    const QString helpSays = u"Quillmere 96 Help needs a graphical desktop: no display found."_s;
    const QString help = QStringLiteral(QUILLMERE_PROGRAM_DIR "/QMR95HLP.hlp");
    QTest::newRow("main program on X11")
        << u"quillmere96"_s << QStringList() << u"xcb"_s << mainSays;
    QTest::newRow("main program, desktop's own platform")
        << u"quillmere96"_s << QStringList() << QString() << mainSays;
    QTest::newRow("main program, platform as an argument")
        << u"quillmere96"_s << QStringList{u"-platform"_s, u"xcb"_s} << QString() << mainSays;
    QTest::newRow("main program, Wayland then X11")
        << u"quillmere96"_s << QStringList() << u"wayland;xcb"_s << mainSays;
    QTest::newRow("help viewer on X11")
        << u"quillmere96-help"_s << QStringList{help} << u"xcb"_s << helpSays;
}

void tst_QuillmereApplication::withoutADisplayTheProgramsSaySoAndEnd()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, platform);
    QFETCH(QString, said);
    // GIVEN an environment that names no display of either kind
    QTemporaryDir runtime; // holds no Wayland socket
    QProcessEnvironment environment = withoutDisplays(runtime.path());
    if (!platform.isEmpty())
        environment.insert(u"QT_QPA_PLATFORM"_s, platform);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());

    process.start(QStringLiteral(QUILLMERE_PROGRAM_DIR "/") + program, arguments);

    // THEN one line says why, and the program ends with a failure status
    // rather than aborting.
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(QString::fromLocal8Bit(process.readAllStandardError()), said + u'\n');
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
}

void tst_QuillmereApplication::anUnreachableDisplayIsNamedAndTheProgramsEnd_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("platform"); // QT_QPA_PLATFORM
    QTest::addColumn<QString>("variable"); // the variable that names the display
    QTest::addColumn<QString>("display");

    const QString unused = unusedXDisplay();
    for (const QString &program : {u"quillmere96"_s, u"quillmere96-help"_s}) {
        const QByteArray name = program.toLatin1();
        QTest::addRow("%s, X display without a server", name.constData())
            << program << u"xcb"_s << u"DISPLAY"_s << unused;
        QTest::addRow("%s, X server that refuses the program", name.constData())
            << program << u"xcb"_s << u"DISPLAY"_s << m_refusingDisplay;
        QTest::addRow("%s, Wayland display without a socket", name.constData())
            << program << u"wayland"_s << u"WAYLAND_DISPLAY"_s << u"wayland-absent"_s;
    }
}

void tst_QuillmereApplication::anUnreachableDisplayIsNamedAndTheProgramsEnd()
{
    QFETCH(QString, program);
    QFETCH(QString, platform);
    QFETCH(QString, variable);
    QFETCH(QString, display);
    if (display.isEmpty())
        QSKIP("No X server could be started here.");
    // GIVEN an environment that names a display that cannot be reached, and
    // no cookie for the X server that is there
    QTemporaryDir runtime;
    QFile noCookie(runtime.filePath(u"Xauthority"_s));
    QVERIFY(noCookie.open(QIODevice::WriteOnly));
    noCookie.close();
    QProcessEnvironment environment = withoutDisplays(runtime.path());
    environment.insert(u"QT_QPA_PLATFORM"_s, platform);
    environment.insert(variable, display);
    environment.insert(u"XAUTHORITY"_s, noCookie.fileName());
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());

    process.start(QStringLiteral(QUILLMERE_PROGRAM_DIR "/") + program,
                  {QStringLiteral(QUILLMERE_PROGRAM_DIR "/QMR95HLP.hlp")});

    // THEN one line names the display, and the program ends with a failure
    // status rather than aborting.
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    const QString said = QString::fromLocal8Bit(process.readAllStandardError());
    QCOMPARE(said.count(u'\n'), 1);
    QVERIFY2(said.endsWith(u'\n'), qPrintable(said));
    QVERIFY2(said.contains(u"cannot reach"_s), qPrintable(said));
    QVERIFY2(said.contains(u'"' + display + u'"'), qPrintable(said));
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
}

void tst_QuillmereApplication::aBrokenDesktopIsNamedAndTheProgramsEndSoon_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments"); // after the help file's name
    QTest::addColumn<QString>("platform"); // QT_QPA_PLATFORM; empty: unset
    QTest::addColumn<QString>("variable"); // the variable that names the display
    QTest::addColumn<QString>("display"); // empty: no display named
    QTest::addColumn<QString>("said"); // what the one line says, among other words

    const QString noPlugin = u"no Qt platform plugin \"bogus\" is installed"_s;
    for (const QString &program : {u"quillmere96"_s, u"quillmere96-help"_s}) {
        const QByteArray name = program.toLatin1();
        QTest::addRow("%s, platform with no plugin", name.constData())
            << program << QStringList() << u"bogus"_s << u"DISPLAY"_s << QString() << noPlugin;
        QTest::addRow("%s, platform with no plugin, as an argument", name.constData())
            << program << QStringList{u"-platform"_s, u"bogus"_s} << QString() << u"DISPLAY"_s
            << QString() << noPlugin;
        QTest::addRow("%s, X server that is stopped", name.constData())
            << program << QStringList() << u"xcb"_s << u"DISPLAY"_s << m_stoppedDisplay
            << u"the X display \"%1\" does not answer"_s.arg(m_stoppedDisplay);
        QTest::addRow("%s, Wayland compositor that does not answer", name.constData())
            << program << QStringList() << u"wayland"_s << u"WAYLAND_DISPLAY"_s
            << m_silentCompositor
            << u"the Wayland display \"%1\" does not answer"_s.arg(m_silentCompositor);
    }
}

void tst_QuillmereApplication::aBrokenDesktopIsNamedAndTheProgramsEndSoon()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, platform);
    QFETCH(QString, variable);
    QFETCH(QString, display);
    QFETCH(QString, said);
    if (platform == u"xcb"_s && display.isEmpty())
        QSKIP("No X server could be started here.");
    // GIVEN a platform that has no plugin, or a display server that is
    // stopped
    QTemporaryDir runtime;
    QProcessEnvironment environment = withoutDisplays(runtime.path());
    if (!platform.isEmpty())
        environment.insert(u"QT_QPA_PLATFORM"_s, platform);
    if (!display.isEmpty())
        environment.insert(variable, display);
    const auto start
        = [&program, &arguments](QProcess &process, const QProcessEnvironment &environment) {
              process.setProcessEnvironment(environment);
              process.setStandardInputFile(QProcess::nullDevice());
              process.start(QStringLiteral(QUILLMERE_PROGRAM_DIR "/") + program,
                            QStringList{QStringLiteral(QUILLMERE_PROGRAM_DIR "/QMR95HLP.hlp")}
                                + arguments);
          };
    // What starting and ending the program costs this machine now, busy or
    // not, sanitized or not: a run that ends at its first step.
    QElapsedTimer clock;
    QProcessEnvironment noPlugin = environment;
    noPlugin.insert(u"QT_QPA_PLATFORM"_s, u"bogus"_s);
    QProcess quick;
    clock.start();
    start(quick, noPlugin);
    QVERIFY2(quick.waitForFinished(30000), "the program did not end");
    const qint64 startAndEnd = clock.elapsed();

    QProcess process;
    clock.start();
    start(process, environment);

    // THEN one line says why, and the program ends with a failure status
    // within ten seconds of its start, rather than aborting or waiting for good.
    QVERIFY2(process.waitForFinished(30000), "the program did not end");
    QCOMPARE_LT(clock.elapsed() - startAndEnd, 10000);
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    const QString told = QString::fromLocal8Bit(process.readAllStandardError());
    QCOMPARE(told.count(u'\n'), 1);
    QVERIFY2(told.endsWith(u'\n'), qPrintable(told));
    QVERIFY2(told.contains(said), qPrintable(told));
    QCOMPARE(process.readAllStandardOutput(), QByteArray());
}

void tst_QuillmereApplication::aDisplayThatAdmitsTheProgramIsTaken()
{
    if (m_refusingDisplay.isEmpty())
        QSKIP("No X server could be started here.");
    // GIVEN the X server that refused the programs, and its cookie
    const VariableFor platform("QT_QPA_PLATFORM", "xcb");
    const VariableFor display("DISPLAY", m_refusingDisplay.toLatin1());
    const VariableFor cookie("XAUTHORITY", QFile::encodeName(m_dir.filePath(u"Xauthority"_s)));
    char program[] = "quillmere96";
    char *arguments[] = {program, nullptr};

    QCOMPARE(DisplayCheck(1, arguments).problem(), QString());
}

void tst_QuillmereApplication::startUpDropsRelativeSearchPaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("left"); // empty: PATH unset

    QTest::newRow("dot first") << u".:/usr/bin:/bin"_s << u"/usr/bin:/bin"_s;
    QTest::newRow("empty entries") << u":/usr/bin::/bin:"_s << u"/usr/bin:/bin"_s;
    QTest::newRow("relative directory between") << u"/usr/bin:bin:/bin"_s << u"/usr/bin:/bin"_s;
    QTest::newRow("only relative entries") << u".::bin"_s << QString();
}

void tst_QuillmereApplication::startUpDropsRelativeSearchPaths()
{
    QFETCH(QString, path);
    QFETCH(QString, left);
    // GIVEN a planted "uname" in the working directory and in a relative
    // "bin" under it, and a PATH that leads to them
    QTemporaryDir start;
    QVERIFY(plantProgram(start.path(), u"uname"_s));
    const VariableFor searched("PATH", path.toLocal8Bit());

    // WHEN the program starts up, and later starts a program from that
    // directory that looks another up by name
    dropRelativeSearchPaths();
    QProcess shell;
    shell.setWorkingDirectory(start.path());
    shell.start(u"/bin/sh"_s, {u"-c"_s, u"uname"_s});

    // THEN only the absolute entries are left, and the real program ran.
    QCOMPARE(qEnvironmentVariableIsSet("PATH"), !left.isEmpty());
    QCOMPARE(qEnvironmentVariable("PATH"), left);
    QVERIFY(shell.waitForFinished(10000));
    QCOMPARE(shell.readAllStandardOutput().trimmed(), QByteArray("Linux"));
    QVERIFY(!QFile::exists(start.filePath(u"planted-ran"_s)));
    QVERIFY(!QFile::exists(start.filePath(u"bin/planted-ran"_s)));
}

int main(int argc, char *argv[])
{
    QuillmereApplication app(argc, argv);
    tst_QuillmereApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_quillmere_application.moc"

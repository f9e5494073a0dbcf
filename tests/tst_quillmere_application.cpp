#include "desktop_doubles.h"
#include "failure.h"
#include "quillmere_application.h"

#include <QCommonStyle>

#include <QPainter>
#include <QProcess>
#include <QStyleOption>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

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

} // namespace

class tst_QuillmereApplication : public QObject {
    Q_OBJECT

private slots:
    void anUnhandledFailureIsShownAndEndsTheProgram();
    void windowFontsResolve_data();
    void windowFontsResolve();
    void stylesDrawOnePaletteForEachSetOfColours_data();
    void stylesDrawOnePaletteForEachSetOfColours();
    void withoutADisplayTheProgramsSaySoAndEnd_data();
    void withoutADisplayTheProgramsSaySoAndEnd();
};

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
    QTest::newRow("main program on X11") << u"quillmere96"_s << QStringList() << u"xcb"_s << mainSays;
    QTest::newRow("main program, desktop's own platform")
        << u"quillmere96"_s << QStringList() << QString() << mainSays;
    QTest::newRow("main program, platform as an argument")
        << u"quillmere96"_s << QStringList{u"-platform"_s, u"xcb"_s} << QString() << mainSays;
    QTest::newRow("main program, Wayland then X11")
        << u"quillmere96"_s << QStringList() << u"wayland;xcb"_s << mainSays;
    QTest::newRow("help viewer on X11") << u"quillmere96-help"_s << QStringList{help} << u"xcb"_s
                                        << helpSays;
}

void tst_QuillmereApplication::withoutADisplayTheProgramsSaySoAndEnd()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, platform);
    QFETCH(QString, said);
    // GIVEN an environment that names no display of either kind
    QTemporaryDir runtime; // holds no Wayland socket
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s})
        environment.remove(name);
    environment.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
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

int main(int argc, char *argv[])
{
    QuillmereApplication app(argc, argv);
    tst_QuillmereApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_quillmere_application.moc"

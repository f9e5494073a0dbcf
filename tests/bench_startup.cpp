#include "panel_button.h"
#include "program.h"
#include "will_type_catalogue.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QTest>

using namespace Qt::StringLiterals;

// Start-up until the main window is shown, against the simplest Qt program
// that shows a window of the same size with a picture and a menu bar; and the
// peak memory with all eight data-entry windows open. The application object
// and the libraries are the same for both and stay out of the figures. Run
//   build/dev/program/bench_startup -median 21
class bench_Startup : public QObject {
    Q_OBJECT

private slots:
    void quillmere();
    void simplestWindow();
    void peakMemoryWithEveryWindowOpen();
};

void bench_Startup::quillmere()
{
    QBENCHMARK
    {
        Program program;
        program.mainMenu().load();
        program.mainMenu().show();
        QVERIFY(QTest::qWaitForWindowExposed(&program.mainMenu()));
    }
}

void bench_Startup::simplestWindow()
{
    const QString picture = QDir(QCoreApplication::applicationDirPath()).filePath(u"qmr96.rle"_s);
    QBENCHMARK
    {
        QMainWindow window;
        for (const QString &menu : {u"&File"_s, u"&Create A Will"_s})
            window.menuBar()->addMenu(menu)->addAction(u"Item"_s);
        auto *label = new QLabel;
        label->setScaledContents(true);
        label->setPixmap(QPixmap::fromImage(QImageReader(picture).read()));
        label->setFixedSize(446, 336);
        window.setCentralWidget(label);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
}

void bench_Startup::peakMemoryWithEveryWindowOpen()
{
    Program program;
    MainMenu &menu = program.mainMenu();
    menu.load();
    menu.show();
    for (const WillTypeRow &row : willTypeCatalogue())
        menu.findChild<QAction *>(row.menuItem.toString())->trigger();
    QTest::qWait(200);
    QFile status(u"/proc/self/status"_s);
    QVERIFY(status.open(QIODevice::ReadOnly));
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM") || line.startsWith("VmRSS"))
            qInfo("%s", line.simplified().constData());
    }
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    bench_Startup bench;
    return QTest::qExec(&bench, argc, argv);
}

#include "bench_startup.moc"

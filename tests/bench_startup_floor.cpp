#include <QApplication>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

// The floor for start-up: the simplest Qt program that shows a window of the
// main window's size with its picture and a menu bar.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    for (const QString &menu : {QStringLiteral("&File"), QStringLiteral("&Create A Will")})
        window.menuBar()->addMenu(menu)->addAction(QStringLiteral("Item"));
    auto *label = new QLabel;
    label->setScaledContents(true);
    label->setPixmap(QPixmap::fromImage(
        QImageReader(
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("qmr96.rle")))
            .read()));
    label->setFixedSize(446, 336);
    window.setCentralWidget(label);
    window.show();
    return QApplication::exec();
}

#include "program.h"
#include "quillmere_application.h"
#include "will_type_catalogue.h"

#include <QAction>
#include <QDir>
#include <QPixmap>
#include <QTimer>

// Opens the main window and, through its menu, every data-entry window, and
// saves a picture of each into the directory named on the command line. Run
// it on a real display (Xvfb will do) to see what a user sees:
//   build/dev/program/screenshots docs/screenshots
int main(int argc, char *argv[])
{
    QuillmereApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    Program program;
    MainMenu &menu = program.mainMenu();
    WillWindows &windows = program.willWindows();
    menu.load();
    menu.show();

    QTimer::singleShot(500, &app, [&] {
        menu.grab().save(out.filePath(QStringLiteral("main-window.png")));
        for (const WillTypeRow &row : willTypeCatalogue()) {
            menu.findChild<QAction *>(row.menuItem.toString())->trigger();
            QWidget *window = windows.openWindow(row.type);
            QCoreApplication::processEvents();
            window->grab().save(out.filePath(row.window.toString() + QStringLiteral(".png")));
        }
        QCoreApplication::quit();
    });
    return QApplication::exec();
}

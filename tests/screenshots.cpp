#include "data_entry_window.h"
#include "paper_view.h"
#include "program.h"
#include "quillmere_application.h"
#include "will_type_catalogue.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTimer>

// Opens the main window and, through its menu, every data-entry window, and
// saves a picture of each into the directory named on the command line; then
// fills in the last window and saves its view, showing the will and then the
// affidavit for it. Run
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
        QWidget *window = windows.openWindow(willTypeCatalogue().back().type);
        const std::pair<const char *, const char *> typed[] = {
            {"Text2", "John Albert Smith"}, {"Text3", "Mary Ann Smith"},
            {"Text4", "Peter Paul Jones"},  {"Text5", "Susan Jane Brown"},
            {"Text6", "Fifth"},             {"Text7", "January"},
            {"Text8", "2027"}};
        for (const auto &[box, text] : typed) {
            if (auto *name = window->findChild<QPlainTextEdit *>(QString::fromLatin1(box)))
                name->setPlainText(QString::fromLatin1(text));
            else if (auto *line = window->findChild<QLineEdit *>(QString::fromLatin1(box)))
                line->setText(QString::fromLatin1(text));
        }
        if (PaperView *view = static_cast<DataEntryWindow *>(window)->paperView()) {
            view->resize(900, 1000);
            QTimer::singleShot(1000, &app, [&out, view] {
                view->grab().save(out.filePath(QStringLiteral("view-will.png")));
                view->showAffidavit(true);
                QTimer::singleShot(500, view, [&out, view] {
                    view->grab().save(out.filePath(QStringLiteral("view-affidavit.png")));
                    QCoreApplication::quit();
                });
            });
            return;
        }
        QCoreApplication::quit();
    });
    return QApplication::exec();
}

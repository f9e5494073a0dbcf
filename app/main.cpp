/*
 * Builds the program's objects, loads the main menu and shows it, then hands control to the event
 * loop; a Failure thrown while loading ends the run before the menu is shown.
 */
#include "failure.h"
#include "program.h"
#include "program_icon.h"
#include "quillmere_application.h"

#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    dropRelativeSearchPaths();
    DisplayCheck display(argc, argv);
    if (!display.problem().isEmpty()) {
        std::fprintf(stderr, "Quillmere 96 %s\n", qPrintable(display.problem()));
        return 1;
    }
    QuillmereApplication app(argc, argv);
    display.release();
    // Declared after app, so its widgets are destroyed while the application object still exists,
    // as Qt requires.
    Program program;
    app.setMessageBox(&program.desktop().messages);
    try {
        program.mainMenu().load();
    } catch (const Failure &failure) {
        return app.endWithFailure(failure.message());
    }
    program.mainMenu().show();
    // Decoding the icon at every size takes longer than showing the window:
    // it follows right after.
    QTimer::singleShot(0, &app, [] { QApplication::setWindowIcon(programIcon()); });
    return QApplication::exec();
}

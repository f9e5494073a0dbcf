#include "failure.h"
#include "main_menu.h"
#include "panel_button.h"
#include "qt_desktop.h"
#include "quillmere_application.h"
#include "will_particulars.h"
#include "will_printer.h"
#include "will_windows.h"
#include "will_window_factory.h"

int main(int argc, char *argv[])
{
    QuillmereApplication app(argc, argv);
    QtDesktop desktop;
    app.setMessageBox(&desktop.services().messages);

    PanelButton::installAccessibility();

    WillParticulars particulars;
    DefaultPrinterWillPrinter printer(desktop.services(), particulars);
    WillWindows willWindows(willWindowFactory(desktop.services(), particulars, printer));
    MainMenu mainMenu(desktop.services(), willWindows);
    try {
        mainMenu.load();
    } catch (const Failure &failure) {
        return app.endWithFailure(failure.message());
    }
    mainMenu.show();
    return QApplication::exec();
}

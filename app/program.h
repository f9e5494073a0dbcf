#pragma once

#include "default_paper.h"
#include "main_menu.h"
#include "qt_desktop.h"
#include "will_particulars_model.h"
#include "will_printer.h"
#include "will_windows.h"

/// The whole program wired together: the desktop services, the one record of
/// particulars, the will printer, the data-entry windows and the main window.
/// It lives for the whole run.
class Program {
public:
    Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    DesktopServices desktop() { return m_desktop.services(); }
    MainMenu &mainMenu() { return m_mainMenu; }
    WillWindows &willWindows() { return m_willWindows; }

private:
    QtDesktop m_desktop;
    WillParticularsModel m_particulars;
    DefaultPrinterWillPrinter m_printer;
    DefaultPaper m_paper;
    WillWindows m_willWindows;
    MainMenu m_mainMenu;
};

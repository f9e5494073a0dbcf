#pragma once

#include "desktop_services.h"

#include <QMainWindow>

class QLabel;
class WillWindows;
struct MenuRow;

/// The program's main window: the menu tree that opens the data-entry windows,
/// the affidavit and the help, over the background picture.
class MainMenu : public QMainWindow {
    Q_OBJECT

public:
    /// Size of the window in twips.
    static constexpr QSize sizeInTwips{6690, 5040};
    static constexpr QStringView pictureFile = u"qmr96.rle";

    MainMenu(DesktopServices desktop, WillWindows &willWindows, QWidget *parent = nullptr);

    /// The start-up steps, in order: make the program's directory the working
    /// directory, centre the window on the screen, load the background picture.
    /// Raises a Failure when any of them cannot be done.
    void load();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void act(const MenuRow &row);

    DesktopServices m_desktop;
    WillWindows &m_willWindows;
    QLabel *m_wall = nullptr;
};

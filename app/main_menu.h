#pragma once

#include "desktop_services.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>

class QLabel;
class WillParticularsModel;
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

    /// Asked when the program ends with something typed in the record.
    static constexpr QStringView closeQuestion
        = u"Close Quillmere 96? What you typed will be forgotten.";

    /// A window of the program given the keyboard this many milliseconds
    /// before or after a program launched from it ended was handed it by the
    /// desktop as that program's window went, not gone to by the user.
    static constexpr int keyboardHandedOnWithin = 1500;

    MainMenu(DesktopServices desktop, WillWindows &willWindows,
             const WillParticularsModel &particulars, QWidget *parent = nullptr);

    /// The start-up steps, in order: make the program's directory the working
    /// directory, centre the window on the screen, load the background picture.
    /// Raises a Failure when any of them cannot be done.
    void load();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenus();
    void act(const MenuRow &row);
    /// Gives the keyboard back to the window a launched program was asked
    /// for from, now that the program has ended, when the desktop hands it
    /// to the program's windows: never when another program has it.
    void keyboardBackFromLaunched(const QPointer<QWidget> &window, const QPointer<QWidget> &focus);

    DesktopServices m_desktop;
    WillWindows &m_willWindows;
    const WillParticularsModel &m_particulars;
    QLabel *m_wall = nullptr;
    QElapsedTimer m_keyboardCame; ///< since a window of the program last got the keyboard
};

#include "main_menu.h"

#include "failure.h"
#include "main_menu_table.h"
#include "spoken_children.h"
#include "submenu_item_accessible.h"
#include "twips.h"
#include "will_particulars_model.h"
#include "will_windows.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPixmap>
#include <QShortcut>
#include <QTimer>
#include <QWindow>

#include <map>

using namespace Qt::StringLiterals;

namespace {

QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text, const QRect &twipsRect,
                  int points, const QColor &colour, Qt::Alignment alignment)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(
        twips::toPixels(twipsRect.x(), twipsRect.y(), twipsRect.width(), twipsRect.height()));
    label->setFont(QFont(u"Times New Roman"_s, points, QFont::Bold));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setAlignment(alignment);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

/// Gives the keyboard to a window, into the widget that had it there.
void giveKeyboardBack(const QPointer<QWidget> &window, const QPointer<QWidget> &focus)
{
    if (window == nullptr || !window->isVisible() || window->isActiveWindow())
        return;
    window->raise();
    window->activateWindow();
    if (focus != nullptr && focus->window() == window)
        focus->setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace

MainMenu::MainMenu(DesktopServices desktop, WillWindows &willWindows,
                   const WillParticularsModel &particulars, QWidget *parent)
    : QMainWindow(parent,
                  Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                      | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                      | Qt::WindowCloseButtonHint)
    , m_desktop(desktop)
    , m_willWindows(willWindows)
    , m_particulars(particulars)
{
    setObjectName(u"MainMenu"_s);
    setWindowTitle(u"Quillmere"_s);

    // The size is that of the area under the menu bar, which the picture fills;
    // the window takes the menu bar on top of it and cannot be resized.
    auto *client = new QWidget(this);
    client->setFixedSize(twips::toPixels(sizeInTwips));
    client->setObjectName(u"client"_s);
    spoken_children::mayLeaveOut(client);
    client->setAutoFillBackground(true);
    QPalette grey = client->palette();
    grey.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    client->setPalette(grey);
    QFont controlsFont(u"MS Sans Serif"_s);
    controlsFont.setPointSizeF(8.25);
    controlsFont.setBold(true);
    client->setFont(controlsFont);
    setCentralWidget(client);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // The picture lies behind every other control: it is made first.
    m_wall = new QLabel(client);
    m_wall->setObjectName(u"wall1"_s);
    m_wall->setGeometry(twips::toPixels(0, -15, 6675, 5040));
    m_wall->setScaledContents(true);
    spoken_children::leaveOut(m_wall);

    // The logo is three labels on the screen and one name to a screen reader.
    QLabel *logo = makeLabel(client, u"Label1"_s, u"Quillmere"_s, {0, 3480, 5040, 1200}, 48,
                             Qt::red, Qt::AlignCenter);
    logo->setAccessibleName(u"Quillmere 96"_s);
    spoken_children::leaveOut(makeLabel(client, u"Label6"_s, u"9"_s, {5040, 3480, 855, 1575}, 72,
                                        Qt::red, Qt::AlignLeft | Qt::AlignTop));
    spoken_children::leaveOut(makeLabel(client, u"Label7"_s, u"6"_s, {5760, 3480, 855, 1575}, 72,
                                        Qt::white, Qt::AlignLeft | Qt::AlignTop));

    buildMenus();

    // F1 opens the help from every window of the program, as Help does here.
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    help->setContext(Qt::ApplicationShortcut);
    connect(help, &QShortcut::activated, findChild<QAction *>(u"Menuhelp"_s), &QAction::trigger);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this] {
        if (QApplication::activeWindow() != nullptr)
            m_keyboardCame.start();
    });

    // A data-entry window that closes gives the keyboard back to this one.
    m_willWindows.setHomeWindow(this);
}

void MainMenu::buildMenus()
{
    // A screen reader says of an item with a submenu that it opens one.
    SubmenuItemAccessible::install();
    std::map<QStringView, QMenu *> submenus;
    for (const MenuRow &row : mainMenuRows()) {
        QMenu *parentMenu = row.parent.isEmpty() ? nullptr : submenus.at(row.parent);
        if (row.action == MenuAction::Submenu) {
            QMenu *menu = parentMenu != nullptr ? parentMenu->addMenu(row.caption.toString())
                                                : menuBar()->addMenu(row.caption.toString());
            menu->setObjectName(row.name.toString());
            menu->menuAction()->setObjectName(row.name.toString());
            submenus[row.name] = menu;
            continue;
        }
        auto *action = new QAction(row.caption.toString(), this);
        action->setObjectName(row.name.toString());
        connect(action, &QAction::triggered, this, [this, &row] { act(row); });
        if (parentMenu != nullptr)
            parentMenu->addAction(action);
        else
            menuBar()->addAction(action);
    }
}

void MainMenu::act(const MenuRow &row)
{
    switch (row.action) {
    case MenuAction::Submenu:
        break;
    case MenuAction::Exit:
        close();
        break;
    case MenuAction::ShowWill:
        m_willWindows.show(row.willType);
        break;
    case MenuAction::Launch: {
        // The keyboard goes back to where the user asked from (F1 reaches here
        // from every window) once the program ends. Left to the desktop it
        // goes elsewhere: a window manager hands it to the window of the
        // program it likes best, this one, and passes over a data-entry
        // window, which is a tool window.
        const QPointer<QWidget> askedFrom = QApplication::activeWindow();
        const QPointer<QWidget> focus = askedFrom != nullptr ? askedFrom->focusWidget() : nullptr;
        // A program that cannot start is reported and the run goes on: ending
        // here would lose what is typed in the open data-entry windows.
        try {
            m_desktop.launcher.launchAndWatch(
                row.commandLine.toString(), NormalWindowWithFocus, this,
                [this, askedFrom, focus] { keyboardBackFromLaunched(askedFrom, focus); });
        } catch (const Failure &failure) {
            m_desktop.messages.show(failure.message(), MessageStyle::OkExclamation, windowTitle());
        }
        break;
    }
    }
}

void MainMenu::keyboardBackFromLaunched(const QPointer<QWidget> &window,
                                        const QPointer<QWidget> &focus)
{
    if (window == nullptr || !window->isVisible())
        return;
    if (QApplication::activeWindow() != nullptr) {
        // A window the user has been in for a while is one they went to.
        if (m_keyboardCame.isValid() && m_keyboardCame.elapsed() < keyboardHandedOnWithin)
            giveKeyboardBack(window, focus);
        return;
    }
    // The desktop may not have handed the keyboard on yet: where it goes
    // first decides. If that is another program, or no window, it stays there.
    auto *waiting = new QObject(this);
    QTimer::singleShot(keyboardHandedOnWithin, waiting, &QObject::deleteLater);
    connect(
        qGuiApp, &QGuiApplication::focusWindowChanged, waiting,
        [waiting, window, focus] {
            waiting->deleteLater();
            if (QApplication::activeWindow() != nullptr)
                giveKeyboardBack(window, focus);
        },
        Qt::SingleShotConnection);
}

void MainMenu::load()
{
    m_desktop.directories.changeDirectory(m_desktop.directories.programDirectory());

    const QPoint topLeft = twips::centredTopLeft(m_desktop.screen.sizeInTwips(), sizeInTwips);
    move(twips::toPixels(topLeft));

    m_wall->setPixmap(QPixmap::fromImage(m_desktop.pictures.load(pictureFile.toString())));
}

void MainMenu::closeEvent(QCloseEvent *event)
{
    // A message box stands open over a window: that window waits for its
    // answer, and is not closed under it.
    if (QGuiApplication::modalWindow() != nullptr) {
        event->ignore();
        return;
    }
    // Nothing is saved: what was typed is forgotten only when the user says
    // so, and each data-entry window asks about a will still at the printer.
    const WillParticulars &typed = m_particulars.particulars();
    bool anythingTyped = false;
    for (std::size_t index = 0; index < particularCount; ++index)
        anythingTyped = anythingTyped || !typed[Particular(index)].isEmpty();
    if (anythingTyped
        && m_desktop.messages.showOver(this, closeQuestion.toString(),
                                       MessageStyle::YesNoQuestionNoDefault, windowTitle())
            != MessageAnswer::Yes) {
        event->ignore();
        return;
    }
    if (!m_willWindows.closeEach()) {
        event->ignore();
        return;
    }
    m_willWindows.closeAll();
    event->accept();
    QCoreApplication::quit();
}

#include "desktop_doubles.h"
#include "main_menu.h"
#include "program_icon.h"
#include "twips.h"
#include "will_particulars_model.h"
#include "will_windows.h"
#include "window_platform.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

using namespace Qt::StringLiterals;

// Lets WillType travel in a test data column, where Qt Test stores values by meta-type.
Q_DECLARE_METATYPE(WillType)

class tst_MainMenu : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after every row of a data-driven test, not merely once
    // per function.
    void init();
    void cleanup();

    void menuTree_data();
    void menuTree();
    void accessKeys();
    void willItemsShowTheirWindow_data();
    void willItemsShowTheirWindow();
    void launchItemsHandOverTheirCommandLine_data();
    void launchItemsHandOverTheirCommandLine();
    void aFailedLaunchIsReportedAndTheProgramGoesOn();
    void theKeyboardGoesBackWhereTheHelpWasAskedFrom_data();
    void theKeyboardGoesBackWhereTheHelpWasAskedFrom();
    void exitClosesEveryWindow();
    void endingAsksOnlyWithSomethingTyped_data();
    void endingAsksOnlyWithSomethingTyped();
    void window();
    void labels_data();
    void labels();
    void startUpRunsItsStepsInOrder();
    void startUpFailureIsRaised();
    void theProgramIconIsDrawnOnce();

private:
    // Searches all descendants, so items in nested menus are found too. An unknown name gives
    // null, and the callers trigger the result without checking, so names here must match the
    // menu's object names exactly.
    QAction *item(const QString &name) const { return m_menu->findChild<QAction *>(name); }

    FakeDesktop *m_desktop = nullptr;
    // Types in the order the factory was asked to build them; showing an existing window again
    // adds nothing.
    QList<WillType> m_shown;
    WillWindows *m_windows = nullptr;
    WillParticularsModel *m_particulars = nullptr;
    MainMenu *m_menu = nullptr;
};

void tst_MainMenu::init()
{
    m_desktop = new FakeDesktop;
    // The test object outlives the single rows, so entries left from the row before must go.
    m_shown.clear();
    // The factory captures this, so its log reaches m_shown whenever a window is first needed,
    // long after init has returned.
    m_windows = new WillWindows([this](WillType type) {
        m_shown << type;
        return new QWidget;
    });
    m_particulars = new WillParticularsModel;
    m_menu = new MainMenu(m_desktop->services(), *m_windows, *m_particulars);
}

void tst_MainMenu::cleanup()
{
    // The menu goes first because it was given the windows, the record and the desktop's services;
    // the desktop that supplied those services goes last.
    delete m_menu;
    delete m_windows;
    delete m_particulars;
    delete m_desktop;
}

void tst_MainMenu::menuTree_data()
{
    // An empty parent stands for the menu bar itself; otherwise it is the object name of the menu
    // holding the item. Position counts from 0 within that parent.
    QTest::addColumn<QString>("parent");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("caption");

    // The captions exactly as the user sees them, "to" in lower case in mnu003.
    QTest::newRow("Filemenu") << QString() << 0 << u"&File"_s;
    QTest::newRow("ExitMenu") << u"Filemenu"_s << 0 << u"&Exit"_s;
    QTest::newRow("CaWillMneu") << QString() << 1 << u"&Create A Will"_s;
    QTest::newRow("menuhusband") << u"CaWillMneu"_s << 0 << u"Husband"_s;
    QTest::newRow("menu005") << u"menuhusband"_s << 0 << u"Simple Will Wife Gets Everything"_s;
    QTest::newRow("menuwd") << u"menuhusband"_s << 1 << u"If Wife Dies"_s;
    QTest::newRow("menu001") << u"menuwd"_s << 0 << u"Everything To Children"_s;
    QTest::newRow("mnu003") << u"menuwd"_s << 1 << u"Everything to Brothers and Sisters"_s;
    QTest::newRow("mnuwife") << u"CaWillMneu"_s << 1 << u"Wife"_s;
    QTest::newRow("mnu006") << u"mnuwife"_s << 0 << u"Simple Will Husband Gets Everything"_s;
    QTest::newRow("mnuhds") << u"mnuwife"_s << 1 << u"If Husband Dies"_s;
    QTest::newRow("mnu002") << u"mnuhds"_s << 0 << u"Everything To Children"_s;
    QTest::newRow("mnu004") << u"mnuhds"_s << 1 << u"Everything To Brothers and Sisters"_s;
    QTest::newRow("mnusp") << u"CaWillMneu"_s << 2 << u"Single Person"_s;
    QTest::newRow("mnu007") << u"mnusp"_s << 0 << u"Everything To Parents"_s;
    QTest::newRow("mnu008") << u"mnusp"_s << 1 << u"Everything To Brothers and Sisters"_s;
    QTest::newRow("mnu015") << QString() << 2 << u"&Affidavit"_s;
    QTest::newRow("Menuhelp") << QString() << 3 << u"&Help"_s;
}

void tst_MainMenu::menuTree()
{
    QFETCH(QString, parent);
    QFETCH(int, position);
    QFETCH(QString, caption);
    const QString name = QString::fromLatin1(QTest::currentDataTag());

    const QList<QAction *> siblings = parent.isEmpty()
        ? m_menu->menuBar()->actions()
        : m_menu->findChild<QMenu *>(parent)->actions();
    QVERIFY(position < siblings.size());
    QAction *action = siblings.at(position);
    QCOMPARE(action->objectName(), name);
    QCOMPARE(action->text(), caption);
    QVERIFY(action->shortcut().isEmpty());
    QVERIFY(action->isEnabled());
    QVERIFY(action->isVisible());
    QVERIFY(!action->isCheckable());
    // A screen reader hears the item by its caption, and of an item with a
    // submenu that it opens one, which is its one child
    QWidget *holder = parent.isEmpty() ? static_cast<QWidget *>(m_menu->menuBar())
                                       : m_menu->findChild<QMenu *>(parent);
    QAccessibleInterface *item = QAccessible::queryAccessibleInterface(holder)->child(position);
    QVERIFY(item != nullptr);
    QCOMPARE(item->object(), action);
    QCOMPARE(item->role(), QAccessible::MenuItem);
    QCOMPARE(item->text(QAccessible::Name), QString(caption).remove(u'&'));
    QCOMPARE(item->parent()->object(), holder);
    const bool opensAMenu = action->menu() != nullptr;
    QCOMPARE(bool(item->state().hasPopup), opensAMenu);
    QCOMPARE(bool(item->state().expandable), opensAMenu);
    if (opensAMenu) {
        QCOMPARE(item->childCount(), 1);
        QCOMPARE(item->child(0)->object(), action->menu());
        QCOMPARE(item->child(0)->role(), QAccessible::PopupMenu);
        QVERIFY(item->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::showMenuAction()));
    }
}

void tst_MainMenu::accessKeys()
{
    QStringList withKey;
    const QList<QAction *> actions = m_menu->findChildren<QAction *>();
    for (const QAction *action : actions) {
        // The mnemonic is read from the & in the text: "&Create A Will" yields Alt+C, and a
        // caption without & yields an empty sequence.
        const QKeySequence key = QKeySequence::mnemonic(action->text());
        if (!key.isEmpty())
            withKey << u"%1 %2"_s.arg(action->objectName(), key.toString());
    }
    // findChildren follows the object tree, so sorting makes the comparison independent of it.
    // Capitals sort before small letters, which puts "mnu015" last in the expected list.
    withKey.sort();
    QCOMPARE(withKey,
             (QStringList{u"CaWillMneu Alt+C"_s, u"ExitMenu Alt+E"_s, u"Filemenu Alt+F"_s,
                          u"Menuhelp Alt+H"_s, u"mnu015 Alt+A"_s}));
}

void tst_MainMenu::willItemsShowTheirWindow_data()
{
    QTest::addColumn<WillType>("type");
    QTest::newRow("menu005") << WillType::HusbandSimple;
    QTest::newRow("mnu006") << WillType::WifeSimple;
    QTest::newRow("menu001") << WillType::HusbandChildren;
    QTest::newRow("mnu002") << WillType::WifeChildren;
    QTest::newRow("mnu003") << WillType::HusbandSiblings;
    QTest::newRow("mnu004") << WillType::WifeSiblings;
    QTest::newRow("mnu007") << WillType::SingleParents;
    QTest::newRow("mnu008") << WillType::SingleSiblings;
}

void tst_MainMenu::willItemsShowTheirWindow()
{
    QFETCH(WillType, type);
    item(QString::fromLatin1(QTest::currentDataTag()))->trigger();
    item(QString::fromLatin1(QTest::currentDataTag()))->trigger();

    QCOMPARE(m_shown, QList<WillType>{type}); // the second choice brings the same window up
    QVERIFY(m_windows->openWindow(type)->isVisible());
    // Showing a will window must not start an outside program.
    QVERIFY(m_desktop->launcher.commandLines.isEmpty());
}

void tst_MainMenu::launchItemsHandOverTheirCommandLine_data()
{
    QTest::addColumn<QString>("commandLine");
    QTest::newRow("mnu015") << u"write.exe affid.doc"_s;
    QTest::newRow("Menuhelp") << u"Winhelp.exe QMR95HLP.hlp"_s;
}

void tst_MainMenu::launchItemsHandOverTheirCommandLine()
{
    QFETCH(QString, commandLine);
    // Each choice hands the command line over again.
    item(QString::fromLatin1(QTest::currentDataTag()))->trigger();
    item(QString::fromLatin1(QTest::currentDataTag()))->trigger();

    QCOMPARE(m_desktop->launcher.commandLines, (QStringList{commandLine, commandLine}));
    // The journal holds the full call including the window style, for example "launch write.exe
    // affid.doc style 1".
    QCOMPARE(m_desktop->journal.entries.first(), u"launch %1 style 1"_s.arg(commandLine));
    QVERIFY(m_shown.isEmpty());
}

void tst_MainMenu::aFailedLaunchIsReportedAndTheProgramGoesOn()
{
    m_menu->show();
    m_windows->show(WillType::WifeSimple);
    // Setting failWith makes the fake launcher fail with this text, which must reach the user
    // unaltered.
    m_desktop->launcher.failWith = u"Unable to start the word processor (LibreOffice Writer): "
                                   u"it is not installed on this computer."_s;

    item(u"mnu015"_s)->trigger();

    QCOMPARE(m_desktop->messages.shown.size(), 1);
    QCOMPARE(m_desktop->messages.shown.first().prompt, *m_desktop->launcher.failWith);
    QCOMPARE(m_desktop->messages.shown.first().style, MessageStyle::OkExclamation);
    QVERIFY(m_menu->isVisible());
    // The will window opened beforehand has to survive the failure as well as the menu.
    QVERIFY(m_windows->openWindow(WillType::WifeSimple) != nullptr);
}

void tst_MainMenu::theKeyboardGoesBackWhereTheHelpWasAskedFrom_data()
{
    // What happens, in turn, once help was asked for from a window of the
    // program: "help" the help's window takes the keyboard; "main" the
    // desktop (or the user) gives it to the main window; "closed" the
    // window asked from closes; "ended" the help ends; "later" the time
    // within which the desktop hands the keyboard on goes by.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("keyboard"); ///< where it is at the end: "asked", "main" or "help"

    QTest::newRow("the desktop gives the main window the keyboard as the help goes")
        << QStringList{u"help"_s, u"main"_s, u"ended"_s} << u"asked"_s;
    QTest::newRow("the desktop gives the main window the keyboard once the help has ended")
        << QStringList{u"help"_s, u"ended"_s, u"main"_s} << u"asked"_s;
    QTest::newRow("the window asked from closed meanwhile")
        << QStringList{u"help"_s, u"closed"_s, u"main"_s, u"ended"_s} << u"main"_s;
    QTest::newRow("the user went to the main window long before the help ended")
        << QStringList{u"help"_s, u"main"_s, u"later"_s, u"ended"_s} << u"main"_s;
    QTest::newRow("another program keeps the keyboard the help had")
        << QStringList{u"help"_s, u"ended"_s} << u"help"_s;
    QTest::newRow("the user comes back to the main window long after the help ended")
        << QStringList{u"help"_s, u"ended"_s, u"later"_s, u"main"_s} << u"main"_s;
}

void tst_MainMenu::theKeyboardGoesBackWhereTheHelpWasAskedFrom()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, keyboard);
    if (onWayland())
        QSKIP("only the compositor hands out the keyboard there");
    // GIVEN a window of the program with the keyboard in its second box,
    // and the main window open
    m_menu->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_menu));
    auto asked = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(asked.get());
    layout->addWidget(new QLineEdit);
    auto *box = new QLineEdit;
    layout->addWidget(box);
    asked->show();
    asked->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(asked.get()));
    box->setFocus();
    // The help's window stands in for every other program's: a window that
    // is none of the program's widgets.
    QWindow help;
    help.resize(200, 100);

    // WHEN help is asked for there, and then each step happens
    item(u"Menuhelp"_s)->trigger();
    QCOMPARE(m_desktop->launcher.watches.size(), 1);
    for (const QString &step : std::as_const(steps)) {
        if (step == u"help"_s) {
            help.show();
            help.requestActivate();
            QTRY_COMPARE(QGuiApplication::focusWindow(), &help);
            QCOMPARE(QApplication::activeWindow(), nullptr);
        } else if (step == u"main"_s) {
            m_menu->activateWindow();
            QTRY_VERIFY(QApplication::activeWindow() != nullptr);
        } else if (step == u"closed"_s) {
            asked.reset();
        } else if (step == u"ended"_s) {
            help.hide();
            m_desktop->launcher.end(0);
        } else if (step == u"later"_s) {
            QTest::qWait(MainMenu::keyboardHandedOnWithin + 200);
        }
    }

    // THEN the keyboard is where it belongs: back in the box it was in, or
    // where the desktop or the user put it
    if (keyboard == u"asked"_s) {
        QTRY_VERIFY(asked->isActiveWindow());
        QTRY_COMPARE(QApplication::focusWidget(), box);
    } else {
        QCoreApplication::processEvents();
        if (keyboard == u"main"_s)
            QVERIFY(m_menu->isActiveWindow());
        else
            QCOMPARE(QApplication::activeWindow(), nullptr);
    }
}

void tst_MainMenu::exitClosesEveryWindow()
{
    // Nothing has been typed into the record, so Exit goes through here without a question.
    m_menu->show();
    m_windows->show(WillType::HusbandChildren);
    m_windows->show(WillType::SingleParents);

    item(u"ExitMenu"_s)->trigger();

    QVERIFY(!m_menu->isVisible());
    QCOMPARE(m_windows->openWindow(WillType::HusbandChildren), nullptr);
    QCOMPARE(m_windows->openWindow(WillType::SingleParents), nullptr);

    // A window whose message box is still open is never closed under it:
    // Exit waits until the box is answered.
    m_menu->show();
    // The same WillWindows object is used again after Exit has emptied it, so a closed type can be
    // opened anew.
    m_windows->show(WillType::WifeSimple);
    QWidget *asking = m_windows->openWindow(WillType::WifeSimple);
    // Making the will window the parent ties the box to it, which is how the box counts as still
    // open there.
    auto *box = new QMessageBox(QMessageBox::Question, u"Copies"_s, u"Another copy?"_s,
                                QMessageBox::Yes | QMessageBox::No, asking);
    box->setWindowModality(Qt::WindowModal);
    // Shown with show() rather than exec(), which would block the test until somebody answered.
    box->show();
    item(u"ExitMenu"_s)->trigger();
    QVERIFY(m_menu->isVisible());
    // The same pointer proves the window was kept, not closed and rebuilt. A failed comparison
    // returns at once, so the delete below is not reached with a box that went down with its
    // parent.
    QCOMPARE(m_windows->openWindow(WillType::WifeSimple), asking);
    delete box;
    item(u"ExitMenu"_s)->trigger();
    QVERIFY(!m_menu->isVisible());
    QCOMPARE(m_windows->openWindow(WillType::WifeSimple), nullptr);
}

void tst_MainMenu::endingAsksOnlyWithSomethingTyped_data()
{
    QTest::addColumn<QString>("how"); ///< "exit": File > Exit; "close": the window's close button
    QTest::addColumn<QString>("typed"); ///< into the executor's box, or nothing
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("ends");

    // With nothing typed no question is asked, so the 0 in the answer column is merely a filler.
    QTest::newRow("Exit, nothing typed") << u"exit"_s << QString() << 0 << true;
    QTest::newRow("close button, nothing typed") << u"close"_s << QString() << 0 << true;
    QTest::newRow("Exit, a name typed, No")
        << u"exit"_s << u"Bo Lee"_s << MessageAnswer::No << false;
    // A single space counts as typed: the text is not trimmed before deciding whether to ask.
    QTest::newRow("close button, a space typed, No")
        << u"close"_s << u" "_s << MessageAnswer::No << false;
    QTest::newRow("Exit, a name typed, Yes")
        << u"exit"_s << u"Bo Lee"_s << MessageAnswer::Yes << true;
    QTest::newRow("close button, a name typed, Yes")
        << u"close"_s << u"Bo Lee"_s << MessageAnswer::Yes << true;
}

void tst_MainMenu::endingAsksOnlyWithSomethingTyped()
{
    QFETCH(QString, how);
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(bool, ends);
    // GIVEN the main window and a data-entry window, with or without
    // something typed into the record
    m_menu->show();
    m_windows->show(WillType::HusbandChildren);
    // Goes straight into the shared record rather than through a window, since the factory's
    // widgets have no input boxes. Writing an empty string must leave the record counting as
    // untouched.
    m_particulars->write(Particular::AlternateExecutor, typed);
    // Queued before the program is ended, because the fake has to answer while the close is still
    // under way.
    m_desktop->messages.answers = {answer};

    // WHEN the program is ended from the main window
    if (how == u"exit"_s)
        item(u"ExitMenu"_s)->trigger();
    else
        m_menu->close();

    // THEN it asks first only when something typed would be forgotten, with
    // No the default, and ends only on Yes
    if (typed.isEmpty()) {
        QVERIFY(m_desktop->messages.shown.isEmpty());
    } else {
        // Exactly one question is allowed on either route, so Exit must not ask once itself and
        // again as the window closes.
        QCOMPARE(m_desktop->messages.shown.size(), 1);
        const auto &asked = m_desktop->messages.shown.first();
        QCOMPARE(asked.prompt, u"Close Quillmere 96? What you typed will be forgotten."_s);
        QCOMPARE(asked.style, MessageStyle::YesNoQuestionNoDefault);
        QCOMPARE(asked.owner, m_menu);
    }
    QCOMPARE(m_menu->isVisible(), !ends);
    // The will window shares the menu's fate: after No both stay open, after Yes or with nothing
    // typed both are gone.
    QCOMPARE(m_windows->openWindow(WillType::HusbandChildren) == nullptr, ends);
}

void tst_MainMenu::window()
{
    QCOMPARE(m_menu->objectName(), u"MainMenu"_s);
    QCOMPARE(m_menu->windowTitle(), u"Quillmere"_s);
    m_menu->show();
    QCOMPARE(m_menu->centralWidget()->size(), QSize(446, 336));
    QCOMPARE(m_menu->minimumSize(), m_menu->maximumSize()); // not resizable
    const Qt::WindowFlags flags = m_menu->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    // QColor takes the number as red, green, blue and ignores the missing alpha, so the colour is
    // opaque.
    QCOMPARE(m_menu->centralWidget()->palette().color(QPalette::Window), QColor(0x808080));

    // The picture lies behind every other control.
    const auto *wall = m_menu->findChild<QLabel *>(u"wall1"_s);
    // Qt paints sibling widgets in child order, so index 0 is the bottom of the stack. A missing
    // label would give -1 and fail here, before it is dereferenced.
    QCOMPARE(m_menu->centralWidget()->children().indexOf(wall), 0);
    QVERIFY(wall->hasScaledContents());
}

void tst_MainMenu::labels_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("points");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("heard"); ///< by a screen reader, or nothing
    QTest::newRow("Label1") << u"Quillmere"_s << 48 << QColor(0xFF0000) << u"Quillmere 96"_s;
    QTest::newRow("Label6") << u"9"_s << 72 << QColor(0xFF0000) << QString();
    QTest::newRow("Label7") << u"6"_s << 72 << QColor(0xFFFFFF) << QString();
}

void tst_MainMenu::labels()
{
    QFETCH(QString, text);
    QFETCH(int, points);
    QFETCH(QColor, colour);
    auto *label = m_menu->findChild<QLabel *>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(label);
    QCOMPARE(label->text(), text);
    QCOMPARE(label->font().family(), u"Times New Roman"_s);
    QCOMPARE(label->font().pointSize(), points);
    QVERIFY(label->font().bold());
    QCOMPARE(label->palette().color(QPalette::WindowText), colour);
    // The logo is one name to a screen reader, said once: the picture and
    // the digits drawn apart are not among what it meets.
    QFETCH(QString, heard);
    QAccessibleInterface *client = QAccessible::queryAccessibleInterface(m_menu->centralWidget());
    QStringList met;
    for (int i = 0; i < client->childCount(); ++i)
        met << client->child(i)->text(QAccessible::Name);
    QCOMPARE(met.contains(heard), !heard.isEmpty());
    QVERIFY(!met.contains(text));
    QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name),
             heard.isEmpty() ? text : heard);
    QCOMPARE(client->indexOfChild(QAccessible::queryAccessibleInterface(label)) >= 0,
             !heard.isEmpty());
}

void tst_MainMenu::startUpRunsItsStepsInOrder()
{
    // GIVEN a screen of odd size in twips
    m_desktop->screen.size = QSize(19215, 10815);

    m_menu->load();

    // The picture is named without a path, so the change of directory has to come before it is
    // loaded.
    QCOMPARE(m_desktop->journal.entries,
             (QStringList{u"change directory /opt/quillmere96"_s, u"screen size"_s,
                          u"load picture qmr96.rle"_s}));
    // The window is centred, with halves cut off. At 15 twips a pixel, 446 by 336 is 6690 by 5040
    // twips; (19215 - 6690) / 2 = 6262.5 gives 6262 and (10815 - 5040) / 2 = 2887.5 gives 2887.
    QCOMPARE(m_menu->pos(), twips::toPixels(QPoint(6262, 2887)));
    QVERIFY(!m_menu->findChild<QLabel *>(u"wall1"_s)->pixmap().isNull());
    QCOMPARE(m_menu->centralWidget()->size(), QSize(446, 336)); // moved only
}

void tst_MainMenu::startUpFailureIsRaised()
{
    m_desktop->pictures.failWith = u"The picture file \"qmr96.rle\" could not be loaded."_s;
    // Unlike a failed launch, which ends in a message box, a failure while loading must leave
    // load() as an exception for its caller to handle.
    QVERIFY_THROWS_EXCEPTION(Failure, m_menu->load());
}

void tst_MainMenu::theProgramIconIsDrawnOnce()
{
    // Every window draws the icon; each drawing of a fresh icon would keep a
    // copy of its own in the pixmap cache.
    const QIcon &icon = programIcon();
    // Compares addresses, so a function returning an equal but newly built icon would not pass.
    QCOMPARE(&programIcon(), &icon);
    const QPixmap first = programIcon().pixmap(128, 128);
    // Null pixmaps all share the cache key 0, so without this check two failed drawings would
    // compare as equal below.
    QVERIFY(!first.isNull());
    QCOMPARE(programIcon().pixmap(128, 128).cacheKey(), first.cacheKey());
}

// Supplies main() with the application object that widgets require. The .moc file is included
// after it because a Q_OBJECT class declared in a source file needs its generated code in the same
// unit.
QTEST_MAIN(tst_MainMenu)
#include "tst_main_menu.moc"

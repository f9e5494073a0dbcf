#include "data_entry_window.h"
#include "default_paper.h"
#include "failure.h"
#include "main_menu.h"
#include "paper_view.h"
#include "print_progress_window.h"
#include "print_run.h"
#include "qt_desktop.h"
#include "will_particulars_model.h"
#include "will_printer.h"
#include "will_windows.h"
#include "window_messages.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(PrintOutcome)

namespace {

/// Ends each printing at once with the outcome it is given, telling the user
/// in a real box over the window, as the real printer does, when the will was
/// not printed.
class TellingWillPrinter final : public WillPrinter {
public:
    explicit TellingWillPrinter(MessageBox &desktop)
        : m_desktop(desktop)
    {
    }
    PrintOutcome outcome = PrintOutcome::Printed;
    /// Set: each printing ends only when the test calls end.
    bool endsWhenTold = false;
    std::function<void()> end;
    int printedCount = 0; ///< printings started: the will and each copy

    WillPrinting *printWill(WillType, const ReferenceFontSource &, QWidget *window) override
    {
        return tell(window);
    }
    WillPrinting *printCopy(const QByteArray &, QWidget *window) override { return tell(window); }
    WillPrinting *printAffidavit(WillType, const ReferenceFontSource &, QWidget *window) override
    {
        return tell(window);
    }

private:
    WillPrinting *tell(QWidget *window)
    {
        ++printedCount;
        auto *printing = new WillPrinting(&m_printings);
        const auto ending = [this, printing, window = QPointer<QWidget>(window)] {
            if (outcome != PrintOutcome::Printed)
                WindowMessages(m_desktop, window)
                    .show(u"The printer is stopped."_s, MessageStyle::OkExclamation,
                          PrintRun::failureTitle.toString());
            emit printing->finished(outcome);
            printing->deleteLater();
        };
        if (endsWhenTold)
            end = [printing, ending] { QTimer::singleShot(0, printing, ending); };
        else
            QTimer::singleShot(0, printing, ending);
        return printing;
    }

    MessageBox &m_desktop;
    QObject m_printings;
};

/// A printer's paper, told at once: every data-entry window opens with the
/// view of its will beside it, as in the program.
class FixedPaper final : public PaperSource {
public:
    void find() override
    {
        QTimer::singleShot(0, this, [this] { emit found(DefaultPaper::regionalPaper(), {}); });
    }
};

/// Writes down each program launched; fails when told to, as a desktop
/// without the program does, and starts it when given a launcher that does.
class RecordingLauncher final : public ProgramLauncher {
public:
    QStringList launched;
    bool fails = false;
    ProgramLauncher *starts = nullptr;
    void launch(const QString &commandLine, int windowStyle) override
    {
        launchAndWatch(commandLine, windowStyle, nullptr, {});
    }
    void launchAndWatch(const QString &commandLine, int windowStyle, QObject *context,
                        const std::function<void()> &ended) override
    {
        if (fails)
            throw Failure(u"Unable to start the help viewer: it is not installed."_s);
        launched << commandLine;
        if (starts != nullptr)
            starts->launchAndWatch(commandLine, windowStyle, context, ended);
    }
};

/// The X display keys are typed on: the test's own on X11, the one the
/// compositor takes its keyboard from on Wayland; none offscreen.
QString keyboardDisplay()
{
    if (QGuiApplication::platformName() == u"xcb"_s)
        return qEnvironmentVariable("DISPLAY");
    return qEnvironmentVariable("QUILLMERE_SEAT_DISPLAY");
}

/// Runs xdotool on the keyboard's X display. The keys are routed as they go
/// in; the program reads them afterwards.
bool xdotool(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, keyboardDisplay());
    process.setProcessEnvironment(environment);
    process.start(u"xdotool"_s, arguments);
    return process.waitForFinished(20000) && process.exitCode() == 0;
}

/// Types as a person does: each key goes wherever the desktop has put the
/// keyboard, never to a widget the test names. On X11, and on a Wayland
/// compositor with a seat, the keys go in through the X test extension;
/// offscreen, to the window the platform has made active.
bool press(const QKeySequence &keys)
{
    if (keyboardDisplay().isEmpty()) {
        QWindow *focus = QGuiApplication::focusWindow();
        if (focus == nullptr)
            return true; // the keyboard is in no window: the key is lost
        const QKeyCombination key = keys[0];
        QTest::keyClick(focus, key.key(), key.keyboardModifiers());
        return true;
    }
    // xdotool names the modifiers in lower case and the keys by their X names.
    const QKeyCombination combination = keys[0];
    QString name;
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    if (modifiers & Qt::ControlModifier)
        name += u"ctrl+"_s;
    if (modifiers & Qt::AltModifier)
        name += u"alt+"_s;
    if (modifiers & Qt::ShiftModifier)
        name += u"shift+"_s;
    const Qt::Key key = combination.key();
    if (key == Qt::Key_Escape)
        name += u"Escape"_s;
    else if (key == Qt::Key_Return)
        name += u"Return"_s;
    else if (key >= Qt::Key_A && key <= Qt::Key_Z)
        name += QChar(u'a' + (key - Qt::Key_A));
    else
        name += QKeySequence(key).toString();
    return xdotool({u"key"_s, u"--delay"_s, u"40"_s, name});
}

/// Types text as press() types a key.
bool type(const QString &text)
{
    if (keyboardDisplay().isEmpty()) {
        for (const QChar c : text) {
            if (QWindow *focus = QGuiApplication::focusWindow())
                QTest::keyClick(focus, c.toLatin1());
        }
        return true;
    }
    return xdotool({u"type"_s, u"--delay"_s, u"40"_s, text});
}

/// What a person waits before typing on, once a window has come or gone.
void settle() { QTest::qWait(600); }

/// The X window the X server sends keys to, or 0 where there is none.
WId xKeyboardWindow()
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, keyboardDisplay());
    process.setProcessEnvironment(environment);
    process.start(u"xdotool"_s, {u"getwindowfocus"_s});
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return 0;
    return process.readAllStandardOutput().trimmed().toULongLong();
}

/// The title of the X window the X server sends keys to; empty where there
/// is none.
QString xKeyboardWindowName()
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, keyboardDisplay());
    process.setProcessEnvironment(environment);
    process.start(u"xdotool"_s, {u"getwindowfocus"_s, u"getwindowname"_s});
    if (!process.waitForFinished(20000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput().trimmed());
}

/// Whether a window manager runs on the X display: one that manages the
/// screen says so on its root window.
bool underAWindowManager()
{
    if (QGuiApplication::platformName() != u"xcb"_s)
        return false;
    QProcess process;
    process.start(u"xprop"_s, {u"-root"_s, u"_NET_SUPPORTING_WM_CHECK"_s});
    return process.waitForFinished(20000) && process.exitCode() == 0
        && process.readAllStandardOutput().contains("window id");
}

/// Waits until a person typing now would type into the window. On X11 that
/// is once the program has made it active and the X server sends it the
/// keys, which a window manager settles in its own time after a window has
/// come or gone. On Wayland the compositor alone knows, and offscreen the
/// program alone decides: there a person's pause stands for it.
bool keyboardIn(QWidget *window)
{
    if (QGuiApplication::platformName() != u"xcb"_s) {
        settle();
        return true;
    }
    return QTest::qWaitFor(
        [window] { return window->isActiveWindow() && xKeyboardWindow() == window->winId(); },
        30000);
}

/// Answers each real box with a key, typed as a person does once the box
/// has the keyboard. A box still open well after its key (the key went
/// elsewhere) is closed, so that the test fails instead of waiting for good.
class BoxAnswerer : public QObject {
public:
    explicit BoxAnswerer(QKeySequence answer)
        : m_answer(std::move(answer))
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
        m_timer.start();
    }
    int answered = 0;

private:
    void look()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        if (box == m_answered) {
            if (m_since.elapsed() > 10000)
                box->close();
            return;
        }
        if (!box->isActiveWindow())
            return;
        m_answered = box;
        m_since.start();
        if (press(m_answer))
            ++answered;
    }

    QKeySequence m_answer;
    QTimer m_timer;
    QPointer<QMessageBox> m_answered;
    QElapsedTimer m_since;
};

} // namespace

// Where the keyboard goes as the program's windows and boxes come and go,
// with real boxes, on every platform the tests run on: offscreen, X11 without
// and with a window manager, and a Wayland compositor with a seat. The keys
// are typed as a person types them: to wherever the desktop has put the
// keyboard.
class tst_Keyboard : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void typingReachesANewWindow();
    void backWhereItWasAfterABox_data();
    void backWhereItWasAfterABox();
    void backInTheWindowAfterWait();
    void backInTheMainWindowAfterABoxOfItsOwn();
    void theProgressWindowsKeysMeanWhatTheySayElsewhere_data();
    void theProgressWindowsKeysMeanWhatTheySayElsewhere();
    void altWithAKeyNoControlAnswersTypesNothing_data();
    void altWithAKeyNoControlAnswersTypesNothing();
    void f1OpensTheHelpFromEveryWindow_data();
    void f1OpensTheHelpFromEveryWindow();
    void leavingTheHelpGivesTheKeyboardBackWhereF1WasPressed();
    void aBoxThatComesWhileTypingElsewhereWaits();

private:
    DataEntryWindow *openWindow(WillType type);

    QtDesktop *m_desktop = nullptr;
    RecordingLauncher m_launcher;
    WillParticularsModel *m_particulars = nullptr;
    TellingWillPrinter *m_printer = nullptr;
    FixedPaper *m_paper = nullptr;
    WillWindows *m_windows = nullptr;
    MainMenu *m_menu = nullptr;
};

void tst_Keyboard::init()
{
    m_desktop = new QtDesktop;
    m_launcher = {};
    const DesktopServices real = m_desktop->services();
    const DesktopServices desktop{real.screen, real.pointer,  real.messages,
                                  m_launcher,  real.pictures, real.directories};
    m_particulars = new WillParticularsModel;
    m_printer = new TellingWillPrinter(m_desktop->services().messages);
    m_paper = new FixedPaper;
    m_windows = new WillWindows([this](WillType type) -> QWidget * {
        return new DataEntryWindow(catalogueRow(type), *m_particulars, m_desktop->services(),
                                   *m_printer, m_paper);
    });
    m_menu = new MainMenu(desktop, *m_windows, *m_particulars);
    m_menu->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_menu, 30000));
    // As the user's first click into it gives it the keyboard where no window
    // manager or compositor does.
    m_menu->activateWindow();
    QTRY_VERIFY(m_menu->isActiveWindow());
    QVERIFY(keyboardIn(m_menu));
}

void tst_Keyboard::cleanup()
{
    delete m_menu;
    delete m_windows;
    delete m_paper;
    delete m_printer;
    delete m_particulars;
    delete m_desktop;
}

DataEntryWindow *tst_Keyboard::openWindow(WillType type)
{
    m_windows->show(type);
    auto *window = static_cast<DataEntryWindow *>(m_windows->openWindow(type));
    if (!QTest::qWaitForWindowExposed(window, 30000))
        return nullptr;
    // The view opens beside the window a moment after it.
    if (!QTest::qWaitFor([window] {
            return window->paperView() != nullptr && window->paperView()->windowHandle() != nullptr
                && window->paperView()->windowHandle()->isExposed();
        }))
        return nullptr;
    return keyboardIn(window) ? window : nullptr;
}

void tst_Keyboard::typingReachesANewWindow()
{
    // WHEN a data-entry window opens, with the view of its will beside it
    DataEntryWindow *window = openWindow(WillType::HusbandSiblings);
    QVERIFY(window != nullptr);

    // THEN what is typed goes into its first box
    QVERIFY(type(u"Ann"_s));
    QTRY_COMPARE(window->findChild<QPlainTextEdit *>(u"Text2"_s)->toPlainText(), u"Ann"_s);
}

void tst_Keyboard::backWhereItWasAfterABox_data()
{
    QTest::addColumn<PrintOutcome>("outcome");
    QTest::addColumn<QKeySequence>("answer");
    QTest::addColumn<bool>("closes"); ///< the window closes on the answer
    QTest::addColumn<int>("boxes"); ///< each answered with the same key
    QTest::addColumn<bool>("mouse"); ///< Print is clicked with the mouse
    // clang-format off
    QTest::newRow("a printer failure, OK")       << PrintOutcome::PrinterFailed << QKeySequence(Qt::Key_Return) << false << 1 << false;
    QTest::newRow("a refusal, OK by Escape")     << PrintOutcome::Refused       << QKeySequence(Qt::Key_Escape) << false << 1 << false;
    QTest::newRow("a refusal of a click, OK")    << PrintOutcome::Refused       << QKeySequence(Qt::Key_Return) << false << 1 << true;
    // Yes, then OK to the copy's having printed
    QTest::newRow("another copy, Yes")           << PrintOutcome::Printed       << QKeySequence(Qt::Key_Return) << false << 2 << false;
    QTest::newRow("another copy of a click, Yes") << PrintOutcome::Printed      << QKeySequence(Qt::Key_Return) << false << 2 << true;
    QTest::newRow("no other copy: main window")  << PrintOutcome::Printed       << QKeySequence(Qt::Key_Escape) << true  << 1 << false;
    // clang-format on
}

void tst_Keyboard::backWhereItWasAfterABox()
{
    QFETCH(PrintOutcome, outcome);
    QFETCH(QKeySequence, answer);
    QFETCH(bool, closes);
    QFETCH(int, boxes);
    QFETCH(bool, mouse);
    // GIVEN a data-entry window with the keyboard in a box in the middle of it
    DataEntryWindow *window = openWindow(WillType::HusbandSiblings);
    QVERIFY(window != nullptr);
    auto *year = window->findChild<QLineEdit *>(u"Text8"_s);
    year->setText(u"1996"_s);
    auto *box = window->findChild<QLineEdit *>(u"Text3"_s);
    box->setFocus();
    QVERIFY(type(u"Ann"_s));
    QTRY_COMPARE(box->text(), u"Ann"_s);
    m_printer->outcome = outcome;

    // WHEN the will is printed, without the keyboard leaving the box, and the
    // box that follows is answered from the keyboard
    BoxAnswerer answerer(answer);
    auto *print = window->findChild<QPushButton *>(u"Husband"_s);
    if (mouse)
        QTest::mouseClick(print, Qt::LeftButton);
    else
        print->click();
    QTRY_COMPARE(answerer.answered, boxes);
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    if (closes)
        QTRY_VERIFY(m_windows->openWindow(WillType::HusbandSiblings) == nullptr);
    QVERIFY2(keyboardIn(closes ? static_cast<QWidget *>(m_menu) : window),
             "the keyboard did not come back");
    if (QGuiApplication::platformName() == u"wayland"_s
        && QGuiApplication::focusWindow() == nullptr)
        QSKIP("this compositor gives the keyboard to no window once a window of the program "
              "goes, and lets no program take it back: the user clicks into the window");

    // THEN typing goes on where it was: in the box, or, once the window has
    // closed, in the main window, whose menu opens with Alt+C
    if (closes) {
        QVERIFY(press(QKeySequence(Qt::ALT | Qt::Key_C)));
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
        QCOMPARE(QApplication::activePopupWidget()->objectName(), u"CaWillMneu"_s);
        QApplication::activePopupWidget()->close();
    } else {
        QVERIFY(type(u" Lee"_s));
        QTRY_COMPARE(box->text(), u"Ann Lee"_s);
        QCOMPARE(QApplication::focusWidget(), box);
    }
}

void tst_Keyboard::backInTheWindowAfterWait()
{
    // GIVEN a data-entry window with the keyboard in a box, and the progress
    // of its printing over it, taken by the user
    DataEntryWindow *window = openWindow(WillType::WifeChildren);
    QVERIFY(window != nullptr);
    auto *box = window->findChild<QLineEdit *>(u"Text4"_s);
    box->setFocus();
    QVERIFY(type(u"Ann"_s));
    QTRY_COMPARE(box->text(), u"Ann"_s);
    auto *progress = new PrintProgressWindow(window);
    progress->showStage(PrintJob::Stage::PrinterInTrouble, u"The printer does not answer."_s);
    progress->show();
    QVERIFY(QTest::qWaitForWindowExposed(progress, 30000));
    progress->activateWindow();
    QTRY_VERIFY(progress->isActiveWindow());

    // WHEN the user puts it away with Wait
    QVERIFY(press(QKeySequence(Qt::ALT | Qt::Key_T)));
    QTRY_VERIFY(progress->isHidden());
    QVERIFY2(keyboardIn(window), "the keyboard did not come back");
    if (QGuiApplication::platformName() == u"wayland"_s
        && QGuiApplication::focusWindow() == nullptr)
        QSKIP("this compositor gives the keyboard to no window once a window of the program "
              "goes, and lets no program take it back: the user clicks into the window");

    // THEN typing goes on in the box
    QVERIFY(type(u" Lee"_s));
    QTRY_COMPARE(box->text(), u"Ann Lee"_s);
}

void tst_Keyboard::backInTheMainWindowAfterABoxOfItsOwn()
{
    // GIVEN the main window, whose help viewer cannot be started
    m_launcher.fails = true;

    // WHEN Help fails and says so, and the box is answered
    BoxAnswerer answerer(QKeySequence(Qt::Key_Return));
    QVERIFY(press(QKeySequence(Qt::ALT | Qt::Key_H)));
    QTRY_COMPARE(answerer.answered, 1);
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY2(keyboardIn(m_menu), "the keyboard did not come back");
    if (QGuiApplication::platformName() == u"wayland"_s
        && QGuiApplication::focusWindow() == nullptr)
        QSKIP("this compositor gives the keyboard to no window once a window of the program "
              "goes, and lets no program take it back: the user clicks into the window");

    // THEN the main window has the keyboard: Alt+C opens its menu
    QVERIFY(press(QKeySequence(Qt::ALT | Qt::Key_C)));
    QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
    QCOMPARE(QApplication::activePopupWidget()->objectName(), u"CaWillMneu"_s);
    QApplication::activePopupWidget()->close();
}

void tst_Keyboard::theProgressWindowsKeysMeanWhatTheySayElsewhere_data()
{
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<bool>("withdraws"); ///< else it waits: the window goes, the will stays
    // Alt+W withdraws in the data-entry window and the view, and so here.
    QTest::newRow("Alt+W withdraws") << QKeySequence(Qt::ALT | Qt::Key_W) << true;
    QTest::newRow("Alt+T waits") << QKeySequence(Qt::ALT | Qt::Key_T) << false;
}

void tst_Keyboard::theProgressWindowsKeysMeanWhatTheySayElsewhere()
{
    QFETCH(QKeySequence, key);
    QFETCH(bool, withdraws);
    // GIVEN the progress of a will's printing, in trouble, with the keyboard
    DataEntryWindow *window = openWindow(WillType::WifeSiblings);
    QVERIFY(window != nullptr);
    auto *progress = new PrintProgressWindow(window);
    progress->showStage(PrintJob::Stage::PrinterInTrouble, u"The printer does not answer."_s);
    progress->show();
    QVERIFY(QTest::qWaitForWindowExposed(progress, 30000));
    progress->activateWindow();
    QVERIFY(QTest::qWaitFor([progress] { return progress->isActiveWindow(); }, 30000));
    QVERIFY2(keyboardIn(progress), "the progress window did not get the keyboard");
    int withdrawals = 0;
    connect(progress, &PrintProgressWindow::withdrawRequested, progress,
            [&withdrawals] { ++withdrawals; });

    // WHEN the key is pressed
    QVERIFY(press(key));

    // THEN it does what its button says, and only that
    if (withdraws) {
        QTRY_COMPARE(withdrawals, 1);
        QVERIFY(progress->isVisible());
    } else {
        QTRY_VERIFY(progress->isHidden());
        QCOMPARE(withdrawals, 0);
    }
}

void tst_Keyboard::altWithAKeyNoControlAnswersTypesNothing_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("keys"); ///< each pressed with Alt
    // Alt+W with no will at the printer, Alt+A of the view, and letters no
    // control of the window answers to.
    QTest::newRow("a name box") << u"Text4"_s << u"Anna"_s
                                << QList<int>{Qt::Key_W, Qt::Key_A, Qt::Key_R};
    QTest::newRow("the month box") << u"Text7"_s << u"December"_s
                                   << QList<int>{Qt::Key_Q, Qt::Key_J, Qt::Key_Z, Qt::Key_K};
}

void tst_Keyboard::altWithAKeyNoControlAnswersTypesNothing()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QList<int>, keys);
    // GIVEN a box with a word typed in it
    DataEntryWindow *window = openWindow(WillType::WifeChildren);
    QVERIFY(window != nullptr);
    auto *edit = window->findChild<QLineEdit *>(box);
    edit->setFocus();
    QVERIFY(type(typed));
    QTRY_COMPARE(edit->text(), typed);

    // WHEN Alt is pressed with keys that nothing in the window answers to
    for (const int key : keys)
        QVERIFY(press(QKeySequence(Qt::ALT | Qt::Key(key))));
    // ... and then a key that types, so that every key before it has arrived
    QVERIFY(type(u"!"_s));

    // THEN nothing but the typing reached the box
    QTRY_COMPARE(edit->text(), typed + u"!"_s);
}

void tst_Keyboard::f1OpensTheHelpFromEveryWindow_data()
{
    QTest::addColumn<QString>("window"); ///< the window that has the keyboard
    QTest::newRow("the main window") << u"MainMenu"_s;
    QTest::newRow("a data-entry window") << u"Will5"_s;
    QTest::newRow("the window without a frame") << u"will8"_s;
    QTest::newRow("the view of a will") << u"PaperView"_s;
}

void tst_Keyboard::f1OpensTheHelpFromEveryWindow()
{
    QFETCH(QString, window);
    if (window != u"MainMenu"_s) {
        const WillType type
            = window == u"will8"_s ? WillType::SingleSiblings : WillType::HusbandSimple;
        DataEntryWindow *entry = openWindow(type);
        QVERIFY(entry != nullptr);
        if (window == u"PaperView"_s) {
            // As a click into the view gives it the keyboard: the click
            // tells the view the keyboard is wanted there, the activation
            // is the desktop's.
            PaperView *view = entry->paperView();
            QTest::mouseClick(view->findChild<QScrollArea *>(u"pages"_s)->viewport(),
                              Qt::LeftButton);
            view->activateWindow();
            if (!QTest::qWaitFor([view] { return view->isActiveWindow(); }, 30000)
                && QGuiApplication::platformName() == u"wayland"_s)
                QSKIP("only the compositor hands the keyboard to the view, at a click into it");
        }
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow() != nullptr
                                      ? QApplication::activeWindow()->objectName()
                                      : QString(),
                                  window, 30000);
    }

    QVERIFY(press(QKeySequence(Qt::Key_F1)));

    QTRY_COMPARE(m_launcher.launched, QStringList{u"Winhelp.exe QMR95HLP.hlp"_s});
}

void tst_Keyboard::leavingTheHelpGivesTheKeyboardBackWhereF1WasPressed()
{
    if (!underAWindowManager())
        QSKIP("only a window manager hands the help viewer, another program, the keyboard, "
              "and then hands it back");
    // GIVEN the real help viewer, started from the program's directory as
    // the program starts it, and a data-entry window with the keyboard in a
    // box in the middle of it
    QtProgramLauncher helpViewer({{u"winhelp.exe"_s,
                                   QStringLiteral(QUILLMERE_PROGRAM_DIR "/quillmere96-help"),
                                   {},
                                   u"the help viewer"_s}});
    m_launcher.starts = &helpViewer;
    const QString startedFrom = QDir::currentPath();
    QVERIFY(QDir::setCurrent(QStringLiteral(QUILLMERE_PROGRAM_DIR)));
    const auto backHome = qScopeGuard([&startedFrom] { QDir::setCurrent(startedFrom); });
    DataEntryWindow *window = openWindow(WillType::HusbandSiblings);
    QVERIFY(window != nullptr);
    auto *box = window->findChild<QLineEdit *>(u"Text3"_s);
    box->setFocus();
    QVERIFY(type(u"Ann"_s));
    QTRY_COMPARE(box->text(), u"Ann"_s);

    // WHEN F1 opens the help, which takes the keyboard, and Escape leaves it
    QVERIFY(press(QKeySequence(Qt::Key_F1)));
    QTRY_COMPARE_WITH_TIMEOUT(xKeyboardWindowName(), u"Quillmere 96 Help"_s, 30000);
    QVERIFY(press(QKeySequence(Qt::Key_Escape)));

    // THEN the keyboard is back in the data-entry window, not in the main
    // window the window manager would hand it to, and typing goes on in
    // the box
    QVERIFY2(keyboardIn(window),
             qPrintable(u"the keyboard went to \"%1\""_s.arg(xKeyboardWindowName())));
    QVERIFY(type(u" Lee"_s));
    QTRY_COMPARE(box->text(), u"Ann Lee"_s);
}

void tst_Keyboard::aBoxThatComesWhileTypingElsewhereWaits()
{
    // GIVEN a will printing from one window while the user types in another
    m_printer->endsWhenTold = true;
    DataEntryWindow *printing = openWindow(WillType::HusbandSiblings);
    QVERIFY(printing != nullptr);
    printing->findChild<QLineEdit *>(u"Text8"_s)->setText(u"1996"_s);
    printing->findChild<QPushButton *>(u"Husband"_s)->click();
    QVERIFY(m_printer->end);
    DataEntryWindow *typing = openWindow(WillType::WifeChildren);
    QVERIFY(typing != nullptr);
    auto *box = typing->findChild<QLineEdit *>(u"Text4"_s);
    box->setFocus();
    QVERIFY(type(u"Ann"_s));
    QTRY_COMPARE(box->text(), u"Ann"_s);

    // WHEN the will prints, and its copies question comes while the user
    // goes on typing, and presses Enter; the question waits for its answer in
    // an event loop of its own, where this goes on
    bool answered = false;
    QTimer look;
    connect(&look, &QTimer::timeout, this, [&] {
        auto *question = printing->findChild<QMessageBox *>();
        if (question == nullptr || !question->isVisible())
            return;
        look.stop();
        QCOMPARE(question->windowTitle(), u"Copies"_s);
        // Long enough for a desktop that hands the keyboard over to do so.
        QTest::qWait(300);
        QVERIFY(type(u" Lee"_s));
        QVERIFY(press(QKeySequence(Qt::Key_Return)));

        // THEN the keys go where the user types, and the question waits
        if (QGuiApplication::platformName() == u"wayland"_s
            && QGuiApplication::focusWindow() == question->windowHandle()) {
            // Only the compositor gives out the keyboard there, and it gave
            // it to the question as it appeared: the keys are lost, but none
            // answers it.
            qInfo("the compositor gave the question the keyboard: no key answered it");
            settle();
        } else {
            QTRY_COMPARE(box->text(), u"Ann Lee"_s);
            QVERIFY(!question->isActiveWindow());
        }
        QVERIFY(question->isVisible());
        QCOMPARE(m_printer->printedCount, 1);

        // AND once the user goes to it, it answers the keyboard: Escape, No
        QTest::mouseClick(question, Qt::LeftButton);
        question->activateWindow();
        QVERIFY2(keyboardIn(question), "the question did not get the keyboard");
        QVERIFY(press(QKeySequence(Qt::Key_Escape)));
        answered = true;
    });
    look.start(20);
    m_printer->end();
    QTRY_VERIFY_WITH_TIMEOUT(answered, 30000);
    QTRY_VERIFY(m_windows->openWindow(WillType::HusbandSiblings) == nullptr);
    QCOMPARE(m_printer->printedCount, 1);
}

QTEST_MAIN(tst_Keyboard)
#include "tst_keyboard.moc"

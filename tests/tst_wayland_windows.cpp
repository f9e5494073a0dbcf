#include "data_entry_window.h"
#include "print_progress_window.h"
#include "print_run.h"
#include "qt_desktop.h"
#include "will_particulars_model.h"
#include "will_printer.h"
#include "window_messages.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(PrintOutcome)

namespace {

/// Ends each printing at once with the outcome it is given, telling the
/// user over the window, as the real printer does, when the will was not
/// printed.
class TellingWillPrinter final : public WillPrinter {
public:
    TellingWillPrinter(MessageBox &desktop, PrintOutcome outcome)
        : m_desktop(desktop)
        , m_outcome(outcome)
    {
    }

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
        auto *printing = new WillPrinting;
        QTimer::singleShot(0, printing, [this, printing, window = QPointer<QWidget>(window)] {
            if (m_outcome != PrintOutcome::Printed)
                WindowMessages(m_desktop, window)
                    .show(u"The printer is stopped."_s, MessageStyle::OkExclamation,
                          m_outcome == PrintOutcome::NotKnown ? PrintRun::notKnownTitle.toString()
                                                              : PrintRun::failureTitle.toString());
            emit printing->finished(m_outcome);
            printing->deleteLater();
        });
        return printing;
    }

private:
    MessageBox &m_desktop;
    PrintOutcome m_outcome;
};

/// Each real message box once the compositor has put it on the screen: its
/// title and the window it is transient for. Answers it No, or OK, with its
/// button: the headless compositor has no keyboard to answer with.
class BoxWatcher : public QObject {
public:
    QStringList titles;
    QList<QWindow *> parents;

    BoxWatcher()
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
        m_timer.start();
    }

private:
    void look()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box == nullptr || box == m_answered || box->windowHandle() == nullptr
            || !box->windowHandle()->isExposed())
            return;
        m_answered = box;
        titles << box->windowTitle();
        parents << box->windowHandle()->transientParent();
        QAbstractButton *answer = box->button(QMessageBox::No);
        (answer != nullptr ? answer : box->button(QMessageBox::Ok))->click();
    }

    QTimer m_timer;
    QPointer<QMessageBox> m_answered;
};

} // namespace

// What a Wayland compositor is promised of the program's windows. A client
// cannot place its windows there, nor centre a box over another window: each
// box and the progress window say which window they belong to (they are
// transient for it), and the compositor stands them over it.
class tst_WaylandWindows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void boxesBelongToTheirWindow_data();
    void boxesBelongToTheirWindow();
    void progressBelongsToItsWindow();
};

void tst_WaylandWindows::initTestCase()
{
    // Run any other way, these checks would prove nothing about Wayland.
    QCOMPARE(QGuiApplication::platformName(), u"wayland"_s);
}

void tst_WaylandWindows::boxesBelongToTheirWindow_data()
{
    QTest::addColumn<PrintOutcome>("outcome");
    QTest::addColumn<QStringList>("titles"); ///< of the boxes, in the order they come
    const QString failure = PrintRun::failureTitle.toString();
    const QString notKnown = PrintRun::notKnownTitle.toString();
    const QString copies = DataEntryWindow::copiesTitle.toString();
    QTest::newRow("printed: the copies question") << PrintOutcome::Printed << QStringList{copies};
    QTest::newRow("not known: the warning, then the copies question")
        << PrintOutcome::NotKnown << QStringList{notKnown, copies};
    QTest::newRow("printer failed: the failure alone")
        << PrintOutcome::PrinterFailed << QStringList{failure};
}

void tst_WaylandWindows::boxesBelongToTheirWindow()
{
    QFETCH(PrintOutcome, outcome);
    QFETCH(QStringList, titles);
    // GIVEN a data-entry window on the real desktop services, ready to print
    QtDesktop desktop;
    WillParticularsModel particulars;
    TellingWillPrinter printer(desktop.services().messages, outcome);
    DataEntryWindow window(catalogueRow(WillType::HusbandSiblings), particulars, desktop.services(),
                           printer);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, 30000));
    window.findChild<QLineEdit *>(u"Text8"_s)->setText(u"1996"_s);
    BoxWatcher watcher;

    // WHEN the will is printed
    QTest::mouseClick(window.findChild<QPushButton *>(u"Husband"_s), Qt::LeftButton);

    // THEN every box the compositor shows is transient for that window
    QTRY_COMPARE(watcher.titles, titles);
    for (QWindow *parent : std::as_const(watcher.parents))
        QCOMPARE(parent, window.windowHandle());
}

void tst_WaylandWindows::progressBelongsToItsWindow()
{
    QtDesktop desktop;
    WillParticularsModel particulars;
    TellingWillPrinter printer(desktop.services().messages, PrintOutcome::Printed);
    DataEntryWindow window(catalogueRow(WillType::WifeChildren), particulars, desktop.services(),
                           printer);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, 30000));

    PrintProgressWindow progress(&window);
    progress.showStage(PrintJob::Stage::PrinterInTrouble, u"The printer does not answer."_s);
    progress.show();

    QVERIFY(QTest::qWaitForWindowExposed(&progress, 30000));
    QCOMPARE(progress.windowHandle()->transientParent(), window.windowHandle());
}

QTEST_MAIN(tst_WaylandWindows)
#include "tst_wayland_windows.moc"

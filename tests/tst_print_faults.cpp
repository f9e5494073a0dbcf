#include "data_entry_window.h"
#include "message_box_answerer.h"
#include "panel_button.h"
#include "print_server.h"
#include "qt_desktop.h"
#include "will_particulars_model.h"
#include "will_printer.h"
#include "will_window_factory.h"
#include "will_windows.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace Qt::StringLiterals;

// Every way the print system can fail, against a real print server, through
// the real window, print run, printer port and message boxes: the user is told
// what is wrong, then asked about another copy, and the window with what was
// typed in it is still there.
class tst_PrintFaults : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void faultIsToldThenCopiesAsked_data();
    void faultIsToldThenCopiesAsked();

private:
    PrintServer m_server;
    QtDesktop *m_desktop = nullptr;
    WillParticularsModel *m_particulars = nullptr;
    DefaultPrinterWillPrinter *m_printer = nullptr;
    WillWindows *m_windows = nullptr;
};

void tst_PrintFaults::init()
{
    // One server for the whole test: the print system's client library keeps
    // the first server address it was given. Each test starts it afresh.
    QVERIFY(m_server.start());
    m_desktop = new QtDesktop;
    m_particulars = new WillParticularsModel;
    m_printer = new DefaultPrinterWillPrinter(m_desktop->services(), *m_particulars);
    m_windows
        = new WillWindows(willWindowFactory(m_desktop->services(), *m_particulars, *m_printer));
}

void tst_PrintFaults::cleanup()
{
    delete m_windows;
    delete m_printer;
    delete m_particulars;
    delete m_desktop;
}

void tst_PrintFaults::faultIsToldThenCopiesAsked_data()
{
    QTest::addColumn<QString>("command"); ///< what breaks the print system
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("told");

    const QString queue = QString::fromLatin1(PrintServer::queue);
    QTest::newRow("no default printer")
        << u"lpadmin"_s << QStringList{u"-x"_s, queue} << u"There is no default printer"_s;
    QTest::newRow("queue disabled") << u"cupsdisable"_s << QStringList{queue} << u"is stopped"_s;
    QTest::newRow("queue rejecting jobs")
        << u"cupsreject"_s << QStringList{queue} << u"is not accepting jobs"_s;
    QTest::newRow("print server not running")
        << u"stop"_s << QStringList{} << u"print server is not running"_s;
    QTest::newRow("job refused by the print system")
        << u"refuse"_s << QStringList{} << u"refused the will"_s;
}

void tst_PrintFaults::faultIsToldThenCopiesAsked()
{
    QFETCH(QString, command);
    QFETCH(QStringList, arguments);
    QFETCH(QString, told);

    // GIVEN a window with everything typed
    m_windows->show(WillType::WifeChildren);
    QWidget *window = m_windows->openWindow(WillType::WifeChildren);
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::keyClicks(QApplication::focusWidget(), u"Ann Lee"_s);
    for (const QString &text :
         {u"Bo Lee"_s, u"Cy Dee"_s, u"Di Dee"_s, u"First"_s, u"May"_s, u"1996"_s}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), text);
    }
    // AND a print system that fails
    if (command == u"stop"_s)
        QVERIFY(m_server.stop());
    else if (command == u"refuse"_s)
        QVERIFY(m_server.refuse());
    else
        QVERIFY(m_server.run(command, arguments));

    // WHEN Print is pressed from the keyboard, and Yes asked for another copy
    MessageBoxAnswerer answerer;
    answerer.keys = {{u"Unable To Print, Please Check Your Printer"_s, Qt::Key_Return},
                     {u"Copies"_s, Qt::Key_Return}};
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);

    // THEN each printing told what is wrong, and the copies question followed
    QCOMPARE(answerer.seen.size(), 3);
    QCOMPARE(answerer.seen.at(0).title, u"Unable To Print, Please Check Your Printer"_s);
    QVERIFY2(answerer.seen.at(0).text.contains(told), qPrintable(answerer.seen.at(0).text));
    QCOMPARE(answerer.seen.at(0).icon, QMessageBox::Warning);
    QCOMPARE(answerer.seen.at(1).title, u"Copies"_s);
    QCOMPARE(answerer.seen.at(1).text, u"Would You Like Another Copy Of This Will"_s);
    QCOMPARE(answerer.seen.at(1).icon, QMessageBox::Critical);
    QVERIFY(answerer.seen.at(2).text.contains(told)); // the second copy fails alike
    // AND the window is open with what was typed, and nothing reached paper
    QCOMPARE(m_windows->openWindow(WillType::WifeChildren), window);
    QCOMPARE(window->findChild<QPlainTextEdit *>(u"Text2"_s)->toPlainText(), u"Ann Lee"_s);
    QCOMPARE(window->findChild<QLineEdit *>(u"Text8"_s)->text(), u"1996"_s);
    QCOMPARE((*m_particulars)[Particular::GuardianName], u"Di Dee"_s);
    QVERIFY(!QFile::exists(m_server.jobFile()));
    QVERIFY(QGuiApplication::overrideCursor() == nullptr); // the pointer is back to normal
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    PanelButton::installAccessibility();
    tst_PrintFaults test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_print_faults.moc"

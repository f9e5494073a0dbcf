#include "data_entry_window.h"
#include "message_box_answerer.h"
#include "panel_button.h"
#include "print_run.h"
#include "print_server.h"
#include "qt_desktop.h"
#include "will_particulars_model.h"
#include "will_printer.h"
#include "will_window_factory.h"
#include "will_windows.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <thread>

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

/// When the print server is struck, counted from the job's document.
enum class Moment {
    BeforePrint, ///< before Print is pressed
    Arriving, ///< as the server starts to take the document in
    Arrived, ///< once the server has the whole document
};

/// Kills or freezes the print server at a moment of a job's handover, from a
/// thread of its own: the test's one thread is busy printing at that moment.
/// It watches the server's spool for the document's file.
class Saboteur {
public:
    Saboteur(const QString &spool, pid_t server, int signal, Moment moment,
             std::chrono::microseconds delay)
        : m_server(server)
        , m_signal(signal)
        , m_moment(moment)
        , m_delay(delay)
        , m_watch(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (moment == Moment::BeforePrint) {
            strike();
            return;
        }
        inotify_add_watch(m_watch, QFile::encodeName(spool).constData(), IN_CREATE | IN_MOVED_TO);
        m_thread = std::thread([this] { watch(); });
    }
    ~Saboteur()
    {
        finish();
        close(m_watch);
    }
    /// Stops watching, once a strike that was due has been made; whether the
    /// server was struck.
    bool finish()
    {
        m_done = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_struck;
    }

private:
    void strike()
    {
        std::this_thread::sleep_for(m_delay);
        ::kill(m_server, m_signal);
        m_struck = true;
    }

    bool isTheMoment(const inotify_event &event) const
    {
        const QByteArray name(event.len > 0 ? event.name : "");
        if (m_moment == Moment::Arriving)
            return (event.mask & IN_CREATE) && !name.isEmpty()
                && std::all_of(name.cbegin(), name.cend(), [](char c) { return std::isdigit(c); });
        return (event.mask & IN_MOVED_TO) && name.startsWith('d');
    }

    void watch()
    {
        alignas(inotify_event) char buffer[4096];
        pollfd watched{m_watch, POLLIN, 0};
        while (!m_done) {
            if (poll(&watched, 1, 20) <= 0)
                continue;
            const ssize_t length = read(m_watch, buffer, sizeof buffer);
            for (ssize_t at = 0; at < length;) {
                const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
                if (isTheMoment(*event)) {
                    strike();
                    return;
                }
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }

    pid_t m_server;
    int m_signal;
    Moment m_moment;
    std::chrono::microseconds m_delay;
    int m_watch;
    std::atomic<bool> m_done = false;
    std::atomic<bool> m_struck = false;
    std::thread m_thread;
};

/// Whether a PDF file is whole, as far as its end marker shows.
bool complete(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) && file.size() > 8 && file.seek(file.size() - 8)
        && file.readAll().contains("%%EOF");
}

} // namespace

Q_DECLARE_METATYPE(Moment)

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
    void serverLostWhileTheWillIsSent_data();
    void serverLostWhileTheWillIsSent();
    void whatWasTypedIsRefusedAtTheWindow_data();
    void whatWasTypedIsRefusedAtTheWindow();

private:
    QWidget *windowWithEverythingTyped();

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
    QWidget *window = windowWithEverythingTyped();
    QVERIFY(window != nullptr);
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
    QCOMPARE(answerer.seen.at(0).window, window); // the box stands over its window
    QCOMPARE(answerer.seen.at(1).window, window);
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

QWidget *tst_PrintFaults::windowWithEverythingTyped()
{
    m_windows->show(WillType::WifeChildren);
    QWidget *window = m_windows->openWindow(WillType::WifeChildren);
    if (!QTest::qWaitForWindowActive(window))
        return nullptr;
    QTest::keyClicks(QApplication::focusWidget(), u"Ann Lee"_s);
    for (const QString &text :
         {u"Bo Lee"_s, u"Cy Dee"_s, u"Di Dee"_s, u"First"_s, u"May"_s, u"1996"_s}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), text);
    }
    return window;
}

void tst_PrintFaults::serverLostWhileTheWillIsSent_data()
{
    QTest::addColumn<int>("signal"); ///< SIGKILL: the server dies; SIGSTOP: it freezes
    QTest::addColumn<Moment>("moment");
    QTest::addColumn<int>("delay"); ///< microseconds after the moment

    // The timings spread over the handover, from the document's first bytes
    // to after the server has queued the job; where the strike lands within
    // it varies from run to run, and every outcome must be told truly.
    for (const int delay : {0, 200, 1000, 3000})
        QTest::addRow("killed %d us after the will starts to arrive", delay)
            << int(SIGKILL) << Moment::Arriving << delay;
    for (const int delay : {0, 2000, 30000})
        QTest::addRow("killed %d us after the whole will arrived", delay)
            << int(SIGKILL) << Moment::Arrived << delay;
    // A frozen server takes connections and never answers.
    QTest::newRow("frozen before Print") << int(SIGSTOP) << Moment::BeforePrint << 0;
    QTest::newRow("frozen as the will starts to arrive") << int(SIGSTOP) << Moment::Arriving << 0;
}

void tst_PrintFaults::serverLostWhileTheWillIsSent()
{
    QFETCH(int, signal);
    QFETCH(Moment, moment);
    QFETCH(int, delay);

    // GIVEN a window with everything typed, and a print server that will be
    // killed or frozen at the given moment
    QWidget *window = windowWithEverythingTyped();
    QVERIFY(window != nullptr);
    // A server killed before it saved its job count may give a job number
    // again: a document is told new by its time as well as its name.
    const auto documentsNow = [this] {
        QHash<QString, QDateTime> documents;
        for (const QString &document : m_server.jobDocuments())
            documents.insert(document, QFileInfo(document).lastModified());
        return documents;
    };
    const QHash<QString, QDateTime> documentsBefore = documentsNow();
    const auto server = pid_t(m_server.pid());
    QVERIFY(server > 0);
    Saboteur saboteur(m_server.spool(), server, signal, moment, std::chrono::microseconds(delay));

    // WHEN Print is pressed, and No answered to another copy
    MessageBoxAnswerer answerer;
    answerer.keys
        = {{PrintRun::failureTitle.toString(), Qt::Key_Return}, {u"Copies"_s, Qt::Key_Escape}};
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    const bool struck = saboteur.finish();
    if (signal == SIGSTOP) {
        // The printing ended by itself, the server still frozen; then it
        // goes on with whatever it had, as a server that recovers would.
        ::kill(server, SIGCONT);
        QTest::qWait(1000);
    }

    // THEN the user is asked about another copy, after a message if the will
    // did not reach the queue whole: no message means a whole job is queued
    QVERIFY(!answerer.seen.isEmpty());
    QCOMPARE(answerer.seen.last().title, u"Copies"_s);
    QStringList documents;
    for (const auto &[document, modified] : documentsNow().asKeyValueRange()) {
        if (documentsBefore.value(document) != modified)
            documents.append(document);
    }
    if (answerer.seen.size() == 1) {
        qInfo("printed");
        QCOMPARE(documents.size(), 1);
        QVERIFY(complete(documents.first()));
        return;
    }
    QCOMPARE(answerer.seen.size(), 2);
    QCOMPARE(answerer.seen.first().title, PrintRun::failureTitle.toString());
    const QString told = answerer.seen.first().text;
    qInfo("told: %s", qPrintable(told));
    QVERIFY(struck);
    // Told in plain words, and truly: "nothing" only if the server never got
    // the whole will, else that it is not known.
    QVERIFY2(told.startsWith(u"The print server "_s), qPrintable(told));
    for (const QString &leftOver : {u"Success"_s, u"Broken pipe"_s, u"Invalid argument"_s,
                                    u"Connection reset"_s, u"refused the will"_s})
        QVERIFY2(!told.contains(leftOver), qPrintable(told));
    if (told.contains(u"nothing was printed"_s))
        QVERIFY(documents.isEmpty());
    else
        QVERIFY2(told.contains(u"whether the will was printed is not known"_s), qPrintable(told));
}

void tst_PrintFaults::whatWasTypedIsRefusedAtTheWindow_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("told");
    QTest::newRow("guardian left blank")
        << u"Text5"_s << QString()
        << u"The will cannot be printed with a blank: fill in the name of the guardian, then "
           u"print again."_s;
    QTest::newRow("month of spaces")
        << u"Text7"_s << u"   "_s
        << u"The will cannot be printed with a blank: fill in the month, then print again."_s;
    QTest::newRow("name too long for the paper")
        << u"Text2"_s << QString(140, u'n')
        << u"The name of the person the will is for is too long to print on this paper"_s;
}

void tst_PrintFaults::whatWasTypedIsRefusedAtTheWindow()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, told);
    // GIVEN a window with everything typed, then one box emptied or overfilled
    QWidget *window = windowWithEverythingTyped();
    QVERIFY(window != nullptr);
    if (auto *name = window->findChild<QPlainTextEdit *>(box))
        name->setPlainText(text);
    else
        window->findChild<QLineEdit *>(box)->setText(text);

    const QStringList documentsBefore = m_server.jobDocuments();

    // WHEN Print is pressed
    MessageBoxAnswerer answerer;
    answerer.keys = {{PrintRun::refusalTitle.toString(), Qt::Key_Return}};
    window->findChild<QWidget *>(u"Husband"_s)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);

    // THEN the box to mend is named over the window, nothing reaches the print
    // server, no copy is offered, and the window keeps what was typed
    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen.first().title, u"This Will Cannot Be Printed Yet"_s);
    QVERIFY2(answerer.seen.first().text.startsWith(told), qPrintable(answerer.seen.first().text));
    QCOMPARE(answerer.seen.first().window, window);
    QCOMPARE(m_server.jobDocuments(), documentsBefore);
    QVERIFY(!QFile::exists(m_server.jobFile()));
    QCOMPARE(m_windows->openWindow(WillType::WifeChildren), window);
    QCOMPARE(window->findChild<QLineEdit *>(u"Text8"_s)->text(), u"1996"_s);
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    PanelButton::installAccessibility();
    tst_PrintFaults test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_print_faults.moc"

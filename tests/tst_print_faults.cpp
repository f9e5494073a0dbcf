#include "data_entry_window.h"
#include "default_paper.h"
#include "message_box_answerer.h"
#include "panel_button.h"
#include "pdf_reader.h"
#include "print_run.h"
#include "print_server.h"
#include "printed_pages_check.h"
#include "qt_desktop.h"
#include "sample_particulars.h"
#include "will_documents.h"
#include "will_particulars_model.h"
#include "will_printer.h"
#include "will_window_factory.h"
#include "will_windows.h"
#include "window_platform.h"

#include "main_menu.h"
#include "paper_view.h"
#include "print_progress_window.h"

#include <cups/cups.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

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
/// thread of its own, to strike at the moment the server's spool shows, not
/// when the test's thread next gets round to it.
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
    /// When the server was struck, once finish() said it was.
    std::chrono::steady_clock::time_point struckAt() const { return m_struckAt; }
    /// Whether the server has been struck yet; watching goes on.
    bool struck() const { return m_struck; }

private:
    void strike()
    {
        std::this_thread::sleep_for(m_delay);
        ::kill(m_server, m_signal);
        m_struckAt = std::chrono::steady_clock::now();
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
    std::chrono::steady_clock::time_point m_struckAt; ///< written before m_struck
    std::thread m_thread;
};

/// Whether a PDF file is whole, as far as its end marker shows.
bool complete(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) && file.size() > 8 && file.seek(file.size() - 8)
        && file.readAll().contains("%%EOF");
}

/// A network printer that can be switched off and on: while off, nothing
/// listens on its port; while on, it takes each job sent to it.
class NetworkPrinter : public QObject {
public:
    NetworkPrinter()
    {
        // A port that is free now, and stays closed until the printer is on.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        m_port = probe.serverPort();
    }
    QString device() const { return u"socket://127.0.0.1:%1"_s.arg(m_port); }
    QList<QByteArray> received; ///< each job, whole, as the printer took it

    bool switchOn()
    {
        connect(&m_listener, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_listener.nextPendingConnection()) {
                auto *data = new QByteArray;
                connect(socket, &QTcpSocket::readyRead, socket,
                        [socket, data] { data->append(socket->readAll()); });
                connect(socket, &QTcpSocket::disconnected, this, [this, socket, data] {
                    data->append(socket->readAll());
                    received.append(*data);
                    delete data;
                    socket->deleteLater();
                });
            }
        });
        return m_listener.listen(QHostAddress::LocalHost, m_port);
    }

private:
    quint16 m_port = 0;
    QTcpServer m_listener;
};

/// A job's attribute as the print server keeps it, in the server's words.
QString jobAttribute(int job, const char *name)
{
    http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC,
                                HTTP_ENCRYPTION_IF_REQUESTED, 1, 5000, nullptr);
    if (http == nullptr)
        return {};
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 "ipp://localhost/printers/quillmere-test");
    ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 name);
    ipp_t *response = cupsDoRequest(http, request, "/");
    QString value;
    if (ipp_attribute_t *attribute
        = response != nullptr ? ippFindAttribute(response, name, IPP_TAG_ZERO) : nullptr) {
        char buffer[256];
        ippAttributeString(attribute, buffer, sizeof buffer);
        value = QString::fromUtf8(buffer);
    }
    ippDelete(response);
    httpClose(http);
    return value;
}

/// The printer's own words about its state, as the print server has them now.
QString printerMessage()
{
    http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC,
                                HTTP_ENCRYPTION_IF_REQUESTED, 1, 5000, nullptr);
    if (http == nullptr)
        return {};
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 "ipp://localhost/printers/quillmere-test");
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-state-message");
    ipp_t *response = cupsDoRequest(http, request, "/");
    QString message;
    if (ipp_attribute_t *attribute = response != nullptr
            ? ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT)
            : nullptr)
        message = QString::fromUtf8(ippGetString(attribute, 0, nullptr)).trimmed();
    ippDelete(response);
    httpClose(http);
    return message;
}

/// Notes every progress window that is shown, however briefly.
class ProgressShown : public QObject {
public:
    ProgressShown() { qApp->installEventFilter(this); }
    ~ProgressShown() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<PrintProgressWindow *>(watched))
            ++count;
        return false;
    }
};

/// Hands the keyboard to each window as it appears, as a compositor with a
/// keyboard does; on Wayland only the compositor may, and the headless one
/// has none to hand. Windows shown without taking the keyboard keep away.
class KeyboardHandover : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = qobject_cast<QWidget *>(watched);
        if (event->type() == QEvent::Show && window != nullptr && window->isWindow()
            && !window->testAttribute(Qt::WA_ShowWithoutActivating))
            QTimer::singleShot(0, window, [window] { QApplication::setActiveWindow(window); });
        return false;
    }
};

} // namespace

Q_DECLARE_METATYPE(Moment)

// Every way the print system can fail, against a real print server, through
// the real window, print run, printer port, print job and message boxes: the
// user is told what is wrong, the window keeps what was typed, and another
// copy is offered only of a will the print server reports printed.
class tst_PrintFaults : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void faultIsTold_data();
    void faultIsTold();
    void serverLostWhileTheWillIsSent_data();
    void serverLostWhileTheWillIsSent();
    void whatWasTypedIsRefusedAtTheWindow_data();
    void whatWasTypedIsRefusedAtTheWindow();
    void anUnreachablePrinterIsFollowed();
    void theAffidavitIsFollowedAsTheWillIs();
    void serverLostWhileTheWillWaits();
    void aHeldWillPrintsOnceReleased();
    void aMissingDeviceIsToldInThePrintersWords();
    void aWithdrawalIsConfirmedOrSaidNotToBe_data();
    void aWithdrawalIsConfirmedOrSaidNotToBe();
    void aWithdrawalDuringTheHandoverIsKept_data();
    void aWithdrawalDuringTheHandoverIsKept();
    void theQueueDefaultsDoNotChangeThePaper_data();
    void theQueueDefaultsDoNotChangeThePaper();
    void theWillIsTakenWhenPrintIsPressed();
    void aCopyIsTheSameWillAndOnlyItsWindowAnswers();
    void printNeverSendsAPaperTheViewDidNotShow();
    void thePrintersWordsAreShownAtOnce_data();
    void thePrintersWordsAreShownAtOnce();
    void aWaitingWillStaysInSight();
    void closingWithAWillAtThePrinterAsks_data();
    void closingWithAWillAtThePrinterAsks();

private:
    QWidget *windowWithEverythingTyped();
    /// The same, with the default queue printing to a network printer.
    QWidget *windowPrintingTo(const NetworkPrinter &printer);
    void pressPrint(QWidget *window);
    /// Ctrl+Shift+A in the box that has the keyboard.
    void pressPrintAffidavit(QWidget *window);
    /// Waits for the printing to end as the user sees it: a message, the
    /// copies question, or both.
    void waitForTheEnd(MessageBoxAnswerer &answerer, int timeoutMs = 60000);
    PrintProgressWindow *progressShowing(QWidget *window, const QString &text);
    QStringList activeJobs();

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

QWidget *tst_PrintFaults::windowWithEverythingTyped()
{
    m_windows->show(WillType::WifeChildren);
    QWidget *window = m_windows->openWindow(WillType::WifeChildren);
    if (onWayland() ? !QTest::qWaitFor([window] { return window->isActiveWindow(); }, 30000)
                    : !QTest::qWaitForWindowActive(window, 30000))
        return nullptr;
    QTest::keyClicks(QApplication::focusWidget(), u"Ann Lee"_s);
    for (const QString &text : {u"Bo Lee"_s, u"Cy Dee"_s, u"Di Dee"_s, todayInWords().day,
                                todayInWords().month, todayInWords().year}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), text);
    }
    return window;
}

QWidget *tst_PrintFaults::windowPrintingTo(const NetworkPrinter &printer)
{
    if (!m_server.run(
            u"lpadmin"_s,
            {u"-p"_s, QString::fromLatin1(PrintServer::queue), u"-v"_s, printer.device()}))
        return nullptr;
    return windowWithEverythingTyped();
}

void tst_PrintFaults::pressPrint(QWidget *window)
{
    window->activateWindow();
    QWidget *print = window->findChild<QWidget *>(u"Husband"_s);
    print->setFocus();
    QTest::keyClick(print, Qt::Key_Space);
}

void tst_PrintFaults::pressPrintAffidavit(QWidget *window)
{
    // Only the compositor hands out the keyboard on Wayland: the test does.
    window->activateWindow();
    if (onWayland())
        QApplication::setActiveWindow(window);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), window, 30000);
    QWidget *box = window->focusWidget();
    QVERIFY(box != nullptr);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
}

void tst_PrintFaults::waitForTheEnd(MessageBoxAnswerer &answerer, int timeoutMs)
{
    QTRY_VERIFY_WITH_TIMEOUT(!answerer.seen.isEmpty(), timeoutMs);
    // A will that may have printed is followed by the copies question.
    if (answerer.seen.first().text.contains(u"may not have been printed"_s))
        QTRY_COMPARE(answerer.seen.size(), 2);
    QTest::qWait(100); // nothing more follows
}

PrintProgressWindow *tst_PrintFaults::progressShowing(QWidget *window, const QString &text)
{
    auto *progress = window->findChild<PrintProgressWindow *>();
    if (progress == nullptr || !progress->isVisible())
        return nullptr;
    return progress->findChild<QLabel *>(u"progressText"_s)->text().contains(text) ? progress
                                                                                   : nullptr;
}

QStringList tst_PrintFaults::activeJobs()
{
    QProcess lpstat;
    lpstat.start(u"lpstat"_s, {u"-o"_s, QString::fromLatin1(PrintServer::queue)});
    lpstat.waitForFinished(30000);
    QStringList jobs;
    for (const QString &line :
         QString::fromUtf8(lpstat.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        jobs << line.section(u' ', 0, 0);
    return jobs;
}

void tst_PrintFaults::faultIsTold_data()
{
    QTest::addColumn<QString>("command"); ///< what breaks the print system
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("told");

    const QString queue = QString::fromLatin1(PrintServer::queue);
    QTest::newRow("no default printer")
        << u"lpadmin"_s << QStringList{u"-x"_s, queue} << u"There is no default printer"_s;
    QTest::newRow("queue disabled") << u"cupsdisable"_s << QStringList{queue} << u"is stopped"_s;
    QTest::newRow("queue disabled, with its reason")
        << u"cupsdisable"_s << QStringList{u"-r"_s, u"paper jam"_s, queue}
        << u"is stopped (paper jam)"_s;
    QTest::newRow("queue rejecting jobs")
        << u"cupsreject"_s << QStringList{queue} << u"is not accepting jobs"_s;
    QTest::newRow("queue rejecting jobs, with its reason")
        << u"cupsreject"_s << QStringList{u"-r"_s, u"closed for maintenance"_s, queue}
        << u"is not accepting jobs (closed for maintenance)"_s;
    QTest::newRow("print server not running")
        << u"stop"_s << QStringList{} << u"print server is not running"_s;
    QTest::newRow("job refused by the print system")
        << u"refuse"_s << QStringList{} << u"refused the will"_s;
    // A paper wider than it is high, told as it is: too low for a page's
    // lines, not too narrow for their columns.
    QTest::newRow("margins too deep for a page")
        << u"lpadmin"_s << QStringList{u"-p"_s, queue, u"-o"_s, u"PageSize=Short"_s}
        << u"The printer's margins leave room for only 32 of the page's 57 lines"_s;
    // Too narrow for the will's own fixed lines: the printer's fault, not
    // that of the short names typed.
    QTest::newRow("margins too wide for a line")
        << u"lpadmin"_s << QStringList{u"-p"_s, queue, u"-o"_s, u"PageSize=Narrow"_s}
        << u"The printer's margins leave room for only 26 of the will's 70 columns across the "
           u"page"_s;
}

void tst_PrintFaults::faultIsTold()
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

    // WHEN Print is pressed from the keyboard, twice
    MessageBoxAnswerer answerer;
    answerer.keys = {{PrintRun::failureTitle.toString(), Qt::Key_Return}};
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    waitForTheEnd(answerer);
    pressPrint(window);
    QTRY_COMPARE(answerer.seen.size(), 2);
    QTest::qWait(100);

    // THEN each printing told what is wrong over the window, and no copy was
    // offered of a will that was not printed
    QCOMPARE(answerer.seen.size(), 2);
    for (const MessageBoxAnswerer::Seen &box : answerer.seen) {
        QCOMPARE(box.title, u"Unable To Print, Please Check Your Printer"_s);
        QVERIFY2(box.text.contains(told), qPrintable(box.text));
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.window, window);
    }
    // AND the window is open with what was typed, and nothing reached paper
    QCOMPARE(m_windows->openWindow(WillType::WifeChildren), window);
    QCOMPARE(window->findChild<QPlainTextEdit *>(u"Text2"_s)->toPlainText(), u"Ann Lee"_s);
    QCOMPARE(window->findChild<QLineEdit *>(u"Text8"_s)->text(), todayInWords().year);
    QCOMPARE((*m_particulars)[Particular::GuardianName], u"Di Dee"_s);
    QVERIFY(!QFile::exists(m_server.jobFile()));
    QVERIFY(QGuiApplication::overrideCursor() == nullptr); // the pointer is back to normal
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

    // WHEN Print is pressed, and Enter given to every box but one: the
    // copies question after a will the server reports printed, where Enter
    // asks for a copy. Whether the strike came before or after the server
    // finished the will is up to the machine's speed; a copy sent after it
    // would meet a dead or frozen server, which is another test's business.
    MessageBoxAnswerer answerer;
    answerer.keys = {{PrintRun::failureTitle.toString(), Qt::Key_Return},
                     {PrintRun::notKnownTitle.toString(), Qt::Key_Return},
                     {u"Copies"_s, Qt::Key_Return}};
    answerer.choose = [](const MessageBoxAnswerer::Seen &box) {
        return box.title == u"Copies"_s && !box.noIsDefault ? Qt::Key_Escape : Qt::Key_unknown;
    };
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    const auto printed = std::chrono::steady_clock::now();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // The windows stay alive meanwhile: typing in the window goes on.
    QTest::keyClicks(window->findChild<QWidget *>(u"Text4"_s), u" Jr"_s);
    QCOMPARE((*m_particulars)[Particular::AlternateExecutor], u"Cy Dee Jr"_s);
    QTRY_VERIFY_WITH_TIMEOUT(!answerer.seen.isEmpty(), 60000);
    const auto toldAt = std::chrono::steady_clock::now();
    waitForTheEnd(answerer);
    const bool struck = saboteur.finish();
    if (signal == SIGSTOP) {
        // The printing ended by itself, the server still frozen; then it
        // goes on with whatever it had, as a server that recovers would.
        ::kill(server, SIGCONT);
        QTest::qWait(1000);
    }

    // THEN the copies question comes, with Yes the default, only after a
    // printed will; anything else is told in plain words, and truly
    QStringList documents;
    for (const auto &[document, modified] : documentsNow().asKeyValueRange()) {
        if (documentsBefore.value(document) != modified)
            documents.append(document);
    }
    if (answerer.seen.first().title == u"Copies"_s) {
        qInfo("printed");
        QCOMPARE(answerer.seen.size(), 1);
        QVERIFY(!answerer.seen.first().noIsDefault);
        QCOMPARE(documents.size(), 1);
        QVERIFY(complete(documents.first()));
        return;
    }
    const QString told = answerer.seen.first().text;
    qInfo("told: %s", qPrintable(told));
    QVERIFY(struck);
    QVERIFY2(told.startsWith(u"The print server "_s), qPrintable(told));
    // A time it names is the time the print server really went unanswered:
    // from Print, or from the strike where that came later. (On a busy
    // machine a strike meant for the will's arrival can land once the will
    // is queued and the program is asking after it.)
    static const QRegularExpression after(u"after (\\d+) seconds"_s);
    if (const QRegularExpressionMatch said = after.match(told); said.hasMatch()) {
        using std::chrono::duration_cast, std::chrono::milliseconds;
        const qint64 silent
            = duration_cast<milliseconds>(toldAt - std::max(printed, saboteur.struckAt())).count();
        QVERIFY2(qAbs(said.captured(1).toInt() * 1000 - silent) <= 1500,
                 qPrintable(u"%1 (%2 ms after Print, %3 ms after the server was struck)"_s.arg(told)
                                .arg(duration_cast<milliseconds>(toldAt - printed).count())
                                .arg(silent)));
    }
    for (const QString &leftOver : {u"Success"_s, u"Broken pipe"_s, u"Invalid argument"_s,
                                    u"Connection reset"_s, u"refused the will"_s})
        QVERIFY2(!told.contains(leftOver), qPrintable(told));
    // "Nothing" only if the server never got the whole will; else it may
    // have printed, and Enter must not print a second will.
    if (told.contains(u"nothing was printed"_s)) {
        QCOMPARE(answerer.seen.first().title, PrintRun::failureTitle.toString());
        QVERIFY(documents.isEmpty());
        QCOMPARE(answerer.seen.size(), 1);
        return;
    }
    QVERIFY2(told.contains(u"may not have been printed"_s), qPrintable(told));
    QCOMPARE(answerer.seen.first().title, u"The Will May Not Have Been Printed"_s);
    QCOMPARE(answerer.seen.size(), 2);
    QCOMPARE(answerer.seen.at(1).title, u"Copies"_s);
    QVERIFY(answerer.seen.at(1).noIsDefault);
    QTRY_COMPARE(m_windows->openWindow(WillType::WifeChildren), nullptr); // Enter said No
}

void tst_PrintFaults::whatWasTypedIsRefusedAtTheWindow_data()
{
    QTest::addColumn<bool>("affidavit");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("told");
    // The affidavit is refused for whatever would refuse the will, in the
    // will's words: also for boxes it does not print (her husband, the
    // guardian), and for what only painting the will finds.
    for (const bool affidavit : {false, true}) {
        const char *press = affidavit ? "Print Affidavit" : "Print";
        QTest::addRow("%s: guardian left blank", press)
            << affidavit << u"Text5"_s << QString()
            << u"The will cannot be printed with a blank: fill in the name of the guardian, then "
               u"print again."_s;
        QTest::addRow("%s: month of spaces", press)
            << affidavit << u"Text7"_s << u"   "_s
            << u"The will cannot be printed with a blank: fill in the month, then print again."_s;
        QTest::addRow("%s: guardian who is no one", press)
            << affidavit << u"Text5"_s << u"none"_s << u"The name of the guardian is "_s;
        QTest::addRow("%s: name too long for the paper", press)
            << affidavit << u"Text2"_s << QString(140, u'n')
            << u"The name of the person the will is for is too long to print on this paper"_s;
        QTest::addRow("%s: letters no font draws", press)
            << affidavit << u"Text3"_s << u"Bo \u0378\u0379 \u0378Lee"_s
            << u"The name of her husband holds letters no font on this computer can print: "
               u"\u0378 \u0379. Install a font for them, or type the name in Latin letters, "
               u"keeping the name exactly as it is written on the person's passport or other "
               u"identity papers."_s;
    }
}

void tst_PrintFaults::whatWasTypedIsRefusedAtTheWindow()
{
    QFETCH(bool, affidavit);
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
    m_server.forgetJob();

    // WHEN Print, or Print Affidavit, is pressed, and the refusal read for a while
    MessageBoxAnswerer answerer;
    answerer.keys = {{PrintRun::refusalTitle.toString(), Qt::Key_Return}};
    answerer.readForMs = 1500;
    ProgressShown progress;
    if (affidavit)
        pressPrintAffidavit(window);
    else
        pressPrint(window);
    waitForTheEnd(answerer);

    // THEN the box to mend is named over the window, nothing reaches the print
    // server, no copy is offered, and the window keeps what was typed
    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen.first().title, u"This Will Cannot Be Printed Yet"_s);
    QVERIFY2(answerer.seen.first().text.startsWith(told), qPrintable(answerer.seen.first().text));
    QCOMPARE(answerer.seen.first().window, window);
    QCOMPARE(progress.count, 0); // no progress window, not even for a moment
    QCOMPARE(m_server.jobDocuments(), documentsBefore);
    QVERIFY(!QFile::exists(m_server.jobFile()));
    QCOMPARE(m_windows->openWindow(WillType::WifeChildren), window);
    QCOMPARE(window->findChild<QLineEdit *>(u"Text8"_s)->text(), todayInWords().year);
    QVERIFY(QGuiApplication::overrideCursor() == nullptr);
}

void tst_PrintFaults::anUnreachablePrinterIsFollowed()
{
    // GIVEN a network printer that is switched off
    NetworkPrinter printer;
    QWidget *window = windowPrintingTo(printer);
    QVERIFY(window != nullptr);
    MessageBoxAnswerer answerer;
    answerer.keys = {{u"The Will Was Withdrawn"_s, Qt::Key_Return}, {u"Copies"_s, Qt::Key_Escape}};

    // WHEN the will is printed, the progress window over the data-entry window
    // says what the printer says, and nobody is asked about another copy
    // Everything the progress window and the window's help line say on the
    // way, as often as the event loop runs.
    QStringList said;
    QTimer listen;
    connect(&listen, &QTimer::timeout, this, [&] {
        const auto *progress = window->findChild<PrintProgressWindow *>();
        if (progress == nullptr || !progress->isVisible())
            return;
        const QString now = progress->findChild<QLabel *>(u"progressText"_s)->text()
            + u" | "_s + window->findChild<QTextEdit *>(u"Help"_s)->toPlainText();
        if (said.isEmpty() || said.last() != now)
            said << now;
    });
    listen.start(5);
    pressPrint(window);
    const QString trouble
        = u"The printer does not answer: The printer may not exist or is unavailable at this time."_s;
    QTRY_VERIFY_WITH_TIMEOUT(progressShowing(window, trouble), 30000);
    listen.stop();
    // Only what the server has said: never that the printer prints, and the
    // will waits at the printer only once the server has queued it.
    for (const QString &words : std::as_const(said)) {
        QVERIFY2(!words.contains(u"printer is printing"_s), qPrintable(words));
        if (words.startsWith(u"Sending"_s))
            QVERIFY2(!words.contains(DataEntryWindow::waitingNote.toString()), qPrintable(words));
    }
    QCOMPARE(progressShowing(window, trouble)->parentWidget(), window);
    // On Wayland the compositor places it over the window it is transient for.
    if (onWayland())
        QCOMPARE(progressShowing(window, trouble)->windowHandle()->transientParent(),
                 window->windowHandle());
    QVERIFY(answerer.seen.isEmpty());
    QCOMPARE(activeJobs().size(), 1);

    // AND the will is withdrawn: the queue is empty, and no copy is offered
    QTest::mouseClick(progressShowing(window, trouble)->findChild<QPushButton *>(u"withdraw"_s),
                      Qt::LeftButton);
    waitForTheEnd(answerer);
    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen.first().title, u"The Will Was Withdrawn"_s);
    QCOMPARE(answerer.seen.first().window, window);
    QCOMPARE(activeJobs(), QStringList());
    QCOMPARE(m_windows->openWindow(WillType::WifeChildren), window);

    // WHEN it is printed again, and the printer switched on while it waits
    pressPrint(window);
    QTRY_VERIFY_WITH_TIMEOUT(progressShowing(window, trouble), 30000);
    QVERIFY(printer.switchOn());

    // THEN exactly one will reaches the printer, and only then is another
    // copy offered
    QTRY_COMPARE_WITH_TIMEOUT(answerer.seen.size(), 2, 90000);
    QCOMPARE(answerer.seen.at(1).title, u"Copies"_s);
    QVERIFY(!answerer.seen.at(1).noIsDefault);
    QCOMPARE(printer.received.size(), 1);
    QVERIFY(printer.received.first().startsWith("%PDF"));
    QVERIFY(printer.received.first().trimmed().endsWith("%%EOF"));
}

void tst_PrintFaults::theAffidavitIsFollowedAsTheWillIs()
{
    // GIVEN a network printer that is switched off
    NetworkPrinter printer;
    QWidget *window = windowPrintingTo(printer);
    QVERIFY(window != nullptr);
    MessageBoxAnswerer answerer;
    answerer.keys = {{u"The Affidavit Was Withdrawn"_s, Qt::Key_Return},
                     {DataEntryWindow::affidavitTitle.toString(), Qt::Key_Return}};

    // WHEN the affidavit is printed, its progress window names it, and so
    // does the window's help line while it waits
    pressPrintAffidavit(window);
    const QString trouble = u"The printer does not answer: "_s;
    QTRY_VERIFY_WITH_TIMEOUT(progressShowing(window, trouble), 30000);
    PrintProgressWindow *progress = progressShowing(window, trouble);
    QCOMPARE(progress->windowTitle(), u"Printing The Affidavit"_s);
    QCOMPARE(progress->findChild<QPushButton *>(u"withdraw"_s)->text(),
             u"&Withdraw The Affidavit"_s);
    QTRY_COMPARE(window->findChild<QTextEdit *>(u"Help"_s)->toPlainText(),
                 u"An affidavit is waiting at the printer: Withdraw (Alt+W)"_s);
    QVERIFY(answerer.seen.isEmpty());

    // AND withdrawn, it is said to be the affidavit that was withdrawn
    QTest::mouseClick(progress->findChild<QPushButton *>(u"withdraw"_s), Qt::LeftButton);
    waitForTheEnd(answerer);
    QCOMPARE(answerer.seen.size(), 1);
    QVERIFY2(answerer.seen.first().text.startsWith(u"The affidavit was withdrawn from the printer"_s),
             qPrintable(answerer.seen.first().text));
    QCOMPARE(activeJobs(), QStringList());

    // WHEN it is printed again and the printer switched on
    pressPrintAffidavit(window);
    QTRY_VERIFY_WITH_TIMEOUT(progressShowing(window, trouble), 30000);
    QVERIFY(printer.switchOn());

    // THEN the one affidavit reaches the printer, said so with OK alone and
    // no copies question, and the window stays open for the will
    QTRY_COMPARE_WITH_TIMEOUT(answerer.seen.size(), 2, 90000);
    QTest::qWait(200); // nothing more follows
    QCOMPARE(answerer.seen.size(), 2);
    QCOMPARE(answerer.seen.at(1).title, DataEntryWindow::affidavitTitle.toString());
    QCOMPARE(answerer.seen.at(1).text, u"The affidavit has been printed."_s);
    QCOMPARE(answerer.seen.at(1).icon, QMessageBox::Information);
    QCOMPARE(answerer.seen.at(1).window, window);
    QCOMPARE(printer.received.size(), 1);
    QVERIFY(printer.received.first().startsWith("%PDF"));
    QCOMPARE(m_windows->openWindow(WillType::WifeChildren), window);
}

void tst_PrintFaults::serverLostWhileTheWillWaits()
{
    // GIVEN a will queued for a printer that is switched off
    NetworkPrinter printer;
    QWidget *window = windowPrintingTo(printer);
    QVERIFY(window != nullptr);
    MessageBoxAnswerer answerer;
    answerer.keys = {{PrintRun::failureTitle.toString(), Qt::Key_Return},
                     {PrintRun::notKnownTitle.toString(), Qt::Key_Return},
                     {u"Copies"_s, Qt::Key_Return}};
    pressPrint(window);
    QTRY_VERIFY_WITH_TIMEOUT(progressShowing(window, u"The printer does not answer"_s), 30000);

    // WHEN the print server dies
    QVERIFY(::kill(pid_t(m_server.pid()), SIGKILL) == 0);

    // THEN the user hears that the will may not have printed, and Enter at
    // the copies question that follows prints nothing
    waitForTheEnd(answerer, 60000);
    QCOMPARE(answerer.seen.first().title, u"The Will May Not Have Been Printed"_s);
    QVERIFY2(answerer.seen.first().text.contains(u"may not have been printed"_s),
             qPrintable(answerer.seen.first().text));
    QVERIFY2(answerer.seen.first().text.contains(u"Look at the printer and its queue"_s),
             qPrintable(answerer.seen.first().text));
    QCOMPARE(answerer.seen.size(), 2);
    // The question does not say the will was printed: that is not known.
    QCOMPARE(answerer.seen.at(1).text, u"Would You Like Another Copy Of This Will"_s);
    QCOMPARE(answerer.seen.at(1).icon, QMessageBox::Question);
    QVERIFY(answerer.seen.at(1).noIsDefault);
    QTRY_COMPARE(m_windows->openWindow(WillType::WifeChildren), nullptr);
}

void tst_PrintFaults::aHeldWillPrintsOnceReleased()
{
    // GIVEN a queue that holds every job until someone releases it
    const QString queue = QString::fromLatin1(PrintServer::queue);
    QVERIFY(m_server.run(u"lpadmin"_s,
                         {u"-p"_s, queue, u"-o"_s, u"job-hold-until-default=indefinite"_s}));
    m_server.forgetJob();
    QWidget *window = windowWithEverythingTyped();
    QVERIFY(window != nullptr);
    MessageBoxAnswerer answerer;
    answerer.keys = {{u"Copies"_s, Qt::Key_Escape}};

    // WHEN the will is printed, it is told held, and no copy is offered
    pressPrint(window);
    QTRY_VERIFY_WITH_TIMEOUT(progressShowing(window, u"holding the will back"_s), 30000);
    QVERIFY(answerer.seen.isEmpty());

    // AND once it is released, it prints, and another copy is offered
    const QStringList jobs = activeJobs();
    QCOMPARE(jobs.size(), 1);
    QVERIFY(m_server.run(u"lp"_s, {u"-i"_s, jobs.first(), u"-H"_s, u"resume"_s}));
    waitForTheEnd(answerer);
    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen.first().title, u"Copies"_s);
    QCOMPARE(answerer.seen.first().text,
             u"The will has been printed.\nWould You Like Another Copy Of This Will"_s);
    QCOMPARE(answerer.seen.first().icon, QMessageBox::Question);
    QVERIFY(m_server.waitForJob());
    QVERIFY(complete(m_server.jobFile()));
}

void tst_PrintFaults::aMissingDeviceIsToldInThePrintersWords()
{
    // GIVEN a queue whose printer is on a serial port that is not there
    QVERIFY(m_server.run(u"lpadmin"_s,
                         {u"-p"_s, QString::fromLatin1(PrintServer::queue), u"-v"_s,
                          u"serial:/dev/ttyQuillmereGone"_s}));
    QWidget *window = windowWithEverythingTyped();
    QVERIFY(window != nullptr);
    MessageBoxAnswerer answerer;
    answerer.keys = {{u"The Will Was Withdrawn"_s, Qt::Key_Return}};

    // WHEN the will is printed, the progress window gives the printer's own
    // words, never that someone must release the will
    pressPrint(window);
    QTRY_VERIFY_WITH_TIMEOUT(progressShowing(window, u"Unable to open serial port"_s), 30000);
    QTest::qWait(3000); // the print server tries the port again meanwhile
    QVERIFY(progressShowing(window, u"Unable to open serial port"_s));
    QVERIFY(answerer.seen.isEmpty());

    // AND the will can be withdrawn
    QTest::mouseClick(progressShowing(window, u"Unable to open serial port"_s)
                          ->findChild<QPushButton *>(u"withdraw"_s),
                      Qt::LeftButton);
    waitForTheEnd(answerer);
    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen.first().title, u"The Will Was Withdrawn"_s);
    QCOMPARE(activeJobs(), QStringList());
}

void tst_PrintFaults::aWithdrawalIsConfirmedOrSaidNotToBe_data()
{
    QTest::addColumn<int>("frozenFor"); ///< milliseconds from the press of Withdraw
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("server back 4 s after Withdraw") << 4000 << true;
    QTest::newRow("server back only after the 10 s deadline") << 13000 << false;
}

void tst_PrintFaults::aWithdrawalIsConfirmedOrSaidNotToBe()
{
    QFETCH(int, frozenFor);
    QFETCH(bool, confirmed);
    // GIVEN a will queued for a printer that cannot be reached
    NetworkPrinter printer;
    QWidget *window = windowPrintingTo(printer);
    QVERIFY(window != nullptr);
    MessageBoxAnswerer answerer;
    answerer.keys = {{u"The Will Was Withdrawn"_s, Qt::Key_Return},
                     {PrintRun::failureTitle.toString(), Qt::Key_Return},
                     {PrintRun::notKnownTitle.toString(), Qt::Key_Return},
                     {u"Copies"_s, Qt::Key_Return}};
    pressPrint(window);
    const QString trouble = u"The printer does not answer"_s;
    QTRY_VERIFY_WITH_TIMEOUT(progressShowing(window, trouble), 30000);

    // WHEN the print server freezes, Withdraw is pressed, and the server
    // comes back some seconds later
    const auto server = pid_t(m_server.pid());
    QVERIFY(::kill(server, SIGSTOP) == 0);
    QTest::mouseClick(progressShowing(window, trouble)->findChild<QPushButton *>(u"withdraw"_s),
                      Qt::LeftButton);
    QTest::qWait(frozenFor);
    QVERIFY(::kill(server, SIGCONT) == 0);
    waitForTheEnd(answerer, 30000);

    // THEN the will is told withdrawn only once the server confirmed it, and
    // else told that it may still print and how to stop it; never printed,
    // and no copy is offered
    QCOMPARE(answerer.seen.size(), 1);
    const MessageBoxAnswerer::Seen &told = answerer.seen.first();
    if (confirmed) {
        QCOMPARE(told.title, u"The Will Was Withdrawn"_s);
        QCOMPARE(activeJobs(), QStringList());
    } else {
        QCOMPARE(told.title, u"The Will May Still Print"_s);
        for (const QString &words : {u"may still print"_s, u"desktop's printer settings"_s,
                                     u"printer's queue"_s, u"\"Last Will and Testament\""_s})
            QVERIFY2(told.text.contains(words), qPrintable(told.text));
    }
    QCOMPARE(told.window, window);
    QCOMPARE(m_windows->openWindow(WillType::WifeChildren), window);
    QVERIFY(!progressShowing(window, QString()));
    QCOMPARE(printer.received.size(), 0);
}

void tst_PrintFaults::aWithdrawalDuringTheHandoverIsKept_data()
{
    QTest::addColumn<int>("pressedAfter"); ///< ms from the progress window to Withdraw
    QTest::addColumn<int>("frozenFor"); ///< ms from Withdraw until the server answers again
    QTest::addColumn<bool>("confirmed");
    // The handover has 10 s from Print; the withdrawal 10 s from its press.
    QTest::newRow("server back before the handover gives up") << 0 << 2000 << true;
    QTest::newRow("server back after the handover gave up, in the withdrawal's time")
        << 3000 << 8000 << true;
    QTest::newRow("server back only after the withdrawal's deadline") << 0 << 13000 << false;
}

void tst_PrintFaults::aWithdrawalDuringTheHandoverIsKept()
{
    QFETCH(int, pressedAfter);
    QFETCH(int, frozenFor);
    QFETCH(bool, confirmed);
    // GIVEN a print server that freezes as the will starts to reach it
    QWidget *window = windowWithEverythingTyped();
    QVERIFY(window != nullptr);
    const auto server = pid_t(m_server.pid());
    Saboteur saboteur(m_server.spool(), server, SIGSTOP, Moment::Arriving,
                      std::chrono::microseconds(0));
    MessageBoxAnswerer answerer;
    answerer.keys = {{u"The Will Was Withdrawn"_s, Qt::Key_Return},
                     {u"The Will May Still Print"_s, Qt::Key_Return},
                     {PrintRun::failureTitle.toString(), Qt::Key_Return},
                     {PrintRun::notKnownTitle.toString(), Qt::Key_Return},
                     {u"Copies"_s, Qt::Key_Return}};
    pressPrint(window);
    QTRY_VERIFY_WITH_TIMEOUT(saboteur.struck(), 30000);
    QTRY_VERIFY_WITH_TIMEOUT(progressShowing(window, u"Sending the will"_s), 30000);

    // WHEN Withdraw is pressed before the server has queued the will, and
    // the server answers again some seconds later
    QTest::qWait(pressedAfter);
    auto *withdraw = progressShowing(window, QString())->findChild<QPushButton *>(u"withdraw"_s);
    QVERIFY(withdraw->isVisible());
    QTest::mouseClick(withdraw, Qt::LeftButton);
    QTest::qWait(frozenFor);
    QVERIFY(::kill(server, SIGCONT) == 0);
    waitForTheEnd(answerer, 30000);

    // THEN the withdrawal was carried out once the job existed, or the user
    // is told the will may still print and how to stop it; never a copy
    QCOMPARE(answerer.seen.size(), 1);
    const MessageBoxAnswerer::Seen &told = answerer.seen.first();
    QCOMPARE(told.window, window);
    if (confirmed) {
        QCOMPARE(told.title, u"The Will Was Withdrawn"_s);
        QCOMPARE(activeJobs(), QStringList());
    } else {
        QCOMPARE(told.title, u"The Will May Still Print"_s);
        for (const QString &words : {u"may still print"_s, u"desktop's printer settings"_s,
                                     u"printer's queue"_s, u"\"Last Will and Testament\""_s})
            QVERIFY2(told.text.contains(words), qPrintable(told.text));
    }
    QVERIFY(!progressShowing(window, QString()));
    // AND the server, back, prints nothing of it: the will it took late was
    // held back for the program to let go, which it never did
    QTest::qWait(1500);
    QVERIFY(!QFile::exists(m_server.jobFile()));
}

void tst_PrintFaults::theQueueDefaultsDoNotChangeThePaper_data()
{
    QTest::addColumn<QStringList>("defaults"); ///< the queue's own, as lpadmin sets them

    QTest::newRow("two pages a sheet, both sides, two copies") << QStringList{
        u"number-up-default=2"_s, u"sides-default=two-sided-long-edge"_s, u"copies-default=2"_s};
    QTest::newRow("odd pages only") << QStringList{u"page-set-default=odd"_s};
    QTest::newRow("the first page only") << QStringList{u"page-ranges-default=1"_s};
    QTest::newRow("mirror image") << QStringList{u"mirror-default=true"_s};
    QTest::newRow("landscape") << QStringList{u"landscape-default=true"_s};
    QTest::newRow("even pages only, mirrored")
        << QStringList{u"page-set-default=even"_s, u"mirror-default=true"_s};
    QTest::newRow("fitted, bordered, four a sheet in columns, reversed") << QStringList{
        u"fit-to-page-default=true"_s, u"page-border-default=double"_s, u"number-up-default=4"_s,
        u"number-up-layout-default=tblr"_s, u"outputorder-default=reverse"_s};
}

void tst_PrintFaults::theQueueDefaultsDoNotChangeThePaper()
{
    QFETCH(QStringList, defaults);
    // GIVEN a queue whose defaults would change the paper
    const QString queue = QString::fromLatin1(PrintServer::queue);
    QStringList arguments{u"-p"_s, queue};
    for (const QString &option : defaults)
        arguments << u"-o"_s << option;
    QVERIFY(m_server.run(u"lpadmin"_s, arguments));
    m_server.forgetJob();
    QWidget *window = windowWithEverythingTyped();
    QVERIFY(window != nullptr);
    MessageBoxAnswerer answerer;
    answerer.keys = {{u"Copies"_s, Qt::Key_Escape}};

    pressPrint(window);
    waitForTheEnd(answerer);

    // THEN the will prints as it was laid out: three whole pages, upright and
    // unmirrored, each on its own sheet, one side, once. The queue's
    // pass-through driver applies page selection, mirroring, turning and
    // placing on sheets to the PDF it writes, so the PDF shows the paper.
    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen.first().title, u"Copies"_s);
    QVERIFY(m_server.waitForJob());
    QString error;
    const QList<PdfPage> printed = readPdf(m_server.jobFile(), &error);
    QVERIFY2(!printed.isEmpty(), qPrintable(error));
    checkPrintedPages(
        printed, compose(willDocument(WillType::WifeChildren), m_particulars->particulars()), 18);
    if (QTest::currentTestFailed())
        return;
    QProcess info;
    info.start(u"pdfinfo"_s, {m_server.jobFile()});
    QVERIFY(info.waitForFinished(30000));
    QVERIFY2(info.readAllStandardOutput().contains("Pages:           3"), "not three pages");
    QProcess lpstat;
    lpstat.start(u"lpstat"_s, {u"-W"_s, u"completed"_s, u"-o"_s, queue});
    QVERIFY(lpstat.waitForFinished(30000));
    const QString last = QString::fromUtf8(lpstat.readAllStandardOutput())
                             .split(u'\n', Qt::SkipEmptyParts)
                             .first();
    const int job = last.section(u' ', 0, 0).section(u'-', -1).toInt();
    QVERIFY(job > 0);
    QCOMPARE(jobAttribute(job, "number-up"), u"1"_s);
    QCOMPARE(jobAttribute(job, "sides"), u"one-sided"_s);
    QCOMPARE(jobAttribute(job, "copies"), u"1"_s);
    QCOMPARE(jobAttribute(job, "print-scaling"), u"none"_s);
    QCOMPARE(jobAttribute(job, "page-set"), u"all"_s);
    QCOMPARE(jobAttribute(job, "page-ranges"), u"1-3"_s);
    QCOMPARE(jobAttribute(job, "mirror"), u"false"_s);
}

void tst_PrintFaults::theWillIsTakenWhenPrintIsPressed()
{
    // GIVEN a will typed in full, and a print server that is slow to answer
    QWidget *window = windowWithEverythingTyped();
    QVERIFY(window != nullptr);
    m_server.forgetJob();
    const auto server = pid_t(m_server.pid());
    QVERIFY(::kill(server, SIGSTOP) == 0);

    // WHEN Print is pressed, and another name is typed into another window
    // before the server answers
    pressPrint(window);
    m_windows->show(WillType::HusbandSimple);
    QWidget *other = m_windows->openWindow(WillType::HusbandSimple);
    QVERIFY(other != nullptr);
    auto *name = other->findChild<QPlainTextEdit *>(u"Text2"_s);
    name->selectAll();
    QTest::keyClicks(name, u"Typed After Print"_s);
    QCOMPARE(m_particulars->particulars()[Particular::TestatorName], u"Typed After Print"_s);
    QTest::qWait(1500);
    QVERIFY(::kill(server, SIGCONT) == 0);

    // THEN the will is printed (the question after it is answered with its
    // own button: the keyboard is in the other window) ...
    QStringList titles;
    QTimer look;
    look.setInterval(20);
    connect(&look, &QTimer::timeout, this, [&titles] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible()) {
                titles << box->windowTitle();
                box->button(box->button(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok)
                    ->click();
            }
        }
    });
    look.start();
    QTRY_VERIFY_WITH_TIMEOUT(!titles.isEmpty(), 30000);
    QCOMPARE(titles, QStringList{u"Copies"_s});
    // ... and the paper holds the will as it was when Print was pressed
    QVERIFY(m_server.waitForJob());
    QStringList lines;
    for (const PdfPage &page : readPdf(m_server.jobFile())) {
        for (const PdfLine &line : page.lines)
            lines << line.text;
    }
    const QString paper = lines.join(u'\n');
    QVERIFY2(paper.contains(u"Ann Lee"_s), qPrintable(paper.left(400)));
    QVERIFY(!paper.contains(u"Typed After Print"_s));
}

void tst_PrintFaults::aCopyIsTheSameWillAndOnlyItsWindowAnswers()
{
    // GIVEN a will printing while the user has gone on to type in another
    // window of the program
    QWidget *window = windowWithEverythingTyped();
    QVERIFY(window != nullptr);
    m_windows->show(WillType::WifeSimple);
    QWidget *other = m_windows->openWindow(WillType::WifeSimple);
    QVERIFY(other != nullptr);
    const auto server = pid_t(m_server.pid());
    QVERIFY(::kill(server, SIGSTOP) == 0);
    pressPrint(window);
    QTest::qWait(100);
    QApplication::setActiveWindow(other);
    auto *name = other->findChild<QPlainTextEdit *>(u"Text2"_s);
    name->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), other, 30000);
    QVERIFY(::kill(server, SIGCONT) == 0);
    // The question runs in a loop of its own: it is looked at from a timer.
    struct Seen {
        QString title;
        QString activeWhenShown; ///< the object name of the window with the keyboard
        bool stillOpenAfterTyping = false;
        qsizetype jobsBeforeYes = -1;
        QString afterTheCopy; ///< what the box that came next said
        bool copyCompleteThen = false;
    } seen;
    QTimer look;
    look.setInterval(20);
    QPointer<QMessageBox> answered;
    connect(&look, &QTimer::timeout, this, [&] {
        QMessageBox *box = nullptr;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *found = qobject_cast<QMessageBox *>(widget); found && found->isVisible())
                box = found;
        }
        if (box == nullptr || box == answered)
            return;
        answered = box;
        if (!seen.title.isEmpty()) {
            // The copy, said when it has printed
            seen.afterTheCopy = box->windowTitle() + u": "_s + box->text();
            const QStringList documents = m_server.jobDocuments();
            seen.copyCompleteThen = documents.size() == 2 && complete(documents.at(1));
            look.stop();
            box->button(QMessageBox::Ok)->click();
            return;
        }
        seen.title = box->windowTitle();
        seen.activeWhenShown = QApplication::activeWindow() != nullptr
            ? QApplication::activeWindow()->objectName()
            : u"none"_s;
        // Enter and another will typed where the user types do not answer it.
        QTest::keyClick(name, Qt::Key_Return);
        name->selectAll();
        QTest::keyClicks(name, u"Typed During The Question"_s);
        QTest::qWait(200);
        seen.stillOpenAfterTyping = box->isVisible();
        seen.jobsBeforeYes = m_server.jobDocuments().size();
        // Yes in the question itself
        box->button(QMessageBox::Yes)->click();
    });
    look.start();

    // THEN the question leaves the keyboard where the user types, only its
    // own Yes answers it, and the copy is the very same will
    QTRY_VERIFY_WITH_TIMEOUT(!seen.title.isEmpty(), 30000);
    QCOMPARE(seen.title, u"Copies"_s);
    // The offscreen platform activates every window it shows, whatever the
    // window asks: there the keyboard's place is not the program's doing.
    if (QGuiApplication::platformName() != u"offscreen"_s)
        QCOMPARE(seen.activeWhenShown, other->objectName());
    QVERIFY(seen.stillOpenAfterTyping);
    QCOMPARE(seen.jobsBeforeYes, 1);
    QTRY_COMPARE_WITH_TIMEOUT(m_server.jobDocuments().size(), 2, 30000);
    const QStringList documents = m_server.jobDocuments();
    QTRY_VERIFY(complete(documents.at(1)));
    QTRY_COMPARE_WITH_TIMEOUT(seen.afterTheCopy, u"Copies: The copy has been printed."_s, 30000);
    QVERIFY(seen.copyCompleteThen);
    QFile first(documents.at(0));
    QFile copy(documents.at(1));
    QVERIFY(first.open(QIODevice::ReadOnly) && copy.open(QIODevice::ReadOnly));
    QVERIFY(first.readAll() == copy.readAll());
}

void tst_PrintFaults::printNeverSendsAPaperTheViewDidNotShow()
{
    // GIVEN a window whose view shows the will on A4, the printer's paper as
    // it was last found
    class ShownPaper final : public PaperSource {
    public:
        void find() override { }
    } shown;
    shown.printerHas(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                 QMarginsF(18, 18, 18, 18), QPageLayout::Point));
    QList<QPageLayout> told;
    connect(&shown, &PaperSource::found, this,
            [&told](const QPageLayout &page, const QString &) { told << page; });
    delete m_windows;
    delete m_printer;
    m_printer = new DefaultPrinterWillPrinter(m_desktop->services(), *m_particulars, &shown);
    m_windows
        = new WillWindows(willWindowFactory(m_desktop->services(), *m_particulars, *m_printer));
    QWidget *window = windowWithEverythingTyped();
    QVERIFY(window != nullptr);
    MessageBoxAnswerer answerer;
    answerer.keys = {{u"Copies"_s, Qt::Key_Escape}};

    // WHEN the queue's paper has just become Letter and Print is pressed
    QVERIFY(m_server.run(
        u"lpadmin"_s,
        {u"-p"_s, QString::fromLatin1(PrintServer::queue), u"-o"_s, u"PageSize=Letter"_s}));
    m_server.forgetJob();
    pressPrint(window);

    // THEN nothing is sent, the view is told the new paper, and the user is
    // asked to print again, with no copies question
    waitForTheEnd(answerer);
    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen.first().title, u"The Printer's Paper Has Changed"_s);
    QCOMPARE(answerer.seen.first().text,
             u"The printer's paper is now US Letter; the view shows the will on it. Press "
             u"Print again to print it."_s);
    QCOMPARE(m_server.jobDocuments().size(), 0);
    QCOMPARE(told.size(), 1);
    QCOMPARE(told.first().pageSize().id(), QPageSize::Letter);

    // AND Print again prints the will on the new paper
    pressPrint(window);
    QTRY_COMPARE_WITH_TIMEOUT(answerer.seen.size(), 2, 30000);
    QCOMPARE(answerer.seen.at(1).title, u"Copies"_s);
    QVERIFY(m_server.waitForJob());
    const QList<PdfPage> pages = readPdf(m_server.jobFile());
    QCOMPARE(pages.size(), 3);
    QCOMPARE(QSizeF(pages.first().width, pages.first().height),
             QPageSize(QPageSize::Letter).size(QPageSize::Point));
}

void tst_PrintFaults::thePrintersWordsAreShownAtOnce_data()
{
    QTest::addColumn<bool>("behindAnother"); ///< another job holds the printer first

    QTest::newRow("the will alone, taken up by the print server") << false;
    QTest::newRow("the will queued behind another job") << true;
}

void tst_PrintFaults::thePrintersWordsAreShownAtOnce()
{
    QFETCH(bool, behindAnother);
    // GIVEN a printer that cannot be reached, perhaps already busy trying to
    // print another job
    NetworkPrinter printer;
    QWidget *window = windowPrintingTo(printer);
    QVERIFY(window != nullptr);
    const QString queue = QString::fromLatin1(PrintServer::queue);
    if (behindAnother) {
        QVERIFY(m_server.run(u"lp"_s, {u"-d"_s, queue, u"-o"_s, u"raw"_s, m_server.driver()}));
        QTRY_VERIFY_WITH_TIMEOUT(!printerMessage().isEmpty(), 30000);
    }
    MessageBoxAnswerer answerer;
    answerer.keys = {{u"The Will Was Withdrawn"_s, Qt::Key_Return}};

    // WHEN the will is printed
    QStringList said;
    QTimer look;
    look.setInterval(20);
    connect(&look, &QTimer::timeout, this, [&] {
        auto *progress = window->findChild<PrintProgressWindow *>();
        if (progress == nullptr || !progress->isVisible())
            return;
        const QString text = progress->findChild<QLabel *>(u"progressText"_s)->text();
        if (said.isEmpty() || said.last() != text)
            said << text;
    });
    look.start();
    pressPrint(window);

    // THEN the progress window gives the printer's words as the print server
    // has them now (they change as the server retries), and a will the
    // server has not taken up is never said to be printing. How soon they
    // come is the machine's business: the test waits for them.
    QVERIFY(QTest::qWaitFor(
        [&] {
            const QString now = printerMessage();
            return !now.isEmpty() && progressShowing(window, now);
        },
        30000));
    if (behindAnother) {
        QVERIFY(progressShowing(window, u"The will is waiting in the printer's queue"_s));
        QTest::qWait(1000);
        for (const QString &text : std::as_const(said))
            QVERIFY2(!text.contains(u"printing"_s), qPrintable(text));
    }
    QVERIFY(answerer.seen.isEmpty());

    // AND the will can be withdrawn from its window at once
    auto *withdraw = progressShowing(window, QString())->findChild<QPushButton *>(u"withdraw"_s);
    QVERIFY(withdraw->isVisible());
    QTest::mouseClick(withdraw, Qt::LeftButton);
    waitForTheEnd(answerer);
    QCOMPARE(answerer.seen.first().title, u"The Will Was Withdrawn"_s);
    QCOMPARE(activeJobs().size(), behindAnother ? 1 : 0);
}

void tst_PrintFaults::aWaitingWillStaysInSight()
{
    // GIVEN a window, with the view of its will beside it, printing to a
    // printer that cannot be reached
    NetworkPrinter printer;
    QVERIFY(m_server.run(
        u"lpadmin"_s,
        {u"-p"_s, QString::fromLatin1(PrintServer::queue), u"-v"_s, printer.device()}));
    DefaultPaper paper;
    delete m_windows;
    delete m_printer;
    m_printer = new DefaultPrinterWillPrinter(m_desktop->services(), *m_particulars, &paper);
    m_windows = new WillWindows(
        willWindowFactory(m_desktop->services(), *m_particulars, *m_printer, &paper));
    auto *window = qobject_cast<DataEntryWindow *>(windowWithEverythingTyped());
    QVERIFY(window != nullptr);
    QTRY_VERIFY(window->paperView() != nullptr);
    auto *status = window->paperView()->findChild<QLabel *>(u"status"_s);
    // Laid out: the page the box with the keyboard is on.
    QTRY_VERIFY2(status->text().startsWith(u"Page "_s), qPrintable(status->text()));
    auto *help = window->findChild<QTextEdit *>(u"Help"_s);
    MessageBoxAnswerer answerer;
    answerer.keys = {{u"The Will Was Withdrawn"_s, Qt::Key_Return}};
    const QString note = u"A will is waiting at the printer: Withdraw (Alt+W)"_s;

    // WHEN the will is printed, and Wait pressed once it is queued
    pressPrint(window);
    QTRY_VERIFY_WITH_TIMEOUT(progressShowing(window, u"The printer says"_s), 30000);
    QTest::mouseClick(progressShowing(window, QString())->findChild<QPushButton *>(u"wait"_s),
                      Qt::LeftButton);
    // It goes once the keyboard has left it for the window under it.
    QTRY_VERIFY(!progressShowing(window, QString()));

    // THEN the window's help line and the view's status line say that it waits
    QVERIFY(help->isVisible());
    QCOMPARE(help->toPlainText(), note);
    QVERIFY2(status->text().startsWith(note), qPrintable(status->text()));

    // WHEN Print is pressed again, the progress window comes back, with its
    // choices, and no second will is sent
    pressPrint(window);
    QVERIFY(progressShowing(window, QString()));
    QVERIFY(
        progressShowing(window, QString())->findChild<QPushButton *>(u"withdraw"_s)->isVisible());
    QTest::qWait(1000);
    QCOMPARE(activeJobs().size(), 1);
    QTest::mouseClick(progressShowing(window, QString())->findChild<QPushButton *>(u"wait"_s),
                      Qt::LeftButton);

    // AND Alt+W in the window withdraws the will
    QApplication::setActiveWindow(window);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), window, 30000);
    QTest::keyClick(window->findChild<QWidget *>(u"Text3"_s), Qt::Key_W, Qt::AltModifier);
    waitForTheEnd(answerer, 30000);
    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen.first().title, u"The Will Was Withdrawn"_s);
    QCOMPARE(activeJobs(), QStringList());
    QVERIFY(!help->isVisible() || help->toPlainText() != note);
    QVERIFY(!status->text().contains(note));
    QCOMPARE(printer.received.size(), 0);
}

void tst_PrintFaults::closingWithAWillAtThePrinterAsks_data()
{
    QTest::addColumn<bool>("endProgram"); ///< the main window is closed, not the data-entry window
    QTest::addColumn<Qt::Key>("answer");
    QTest::addColumn<QString>("told");
    QTest::addColumn<int>("jobsLeft");
    QTest::addColumn<bool>("affidavit"); ///< the affidavit for the will waits, not the will

    QTest::newRow("window closed, will withdrawn")
        << false << Qt::Key_Y << u"The Will Was Withdrawn"_s << 0 << false;
    QTest::newRow("window closed, Enter leaves the will to print")
        << false << Qt::Key_Return << u"The Will Is Left To Print"_s << 1 << false;
    QTest::newRow("program ended, will withdrawn")
        << true << Qt::Key_Y << u"The Will Was Withdrawn"_s << 0 << false;
    QTest::newRow("program ended, Enter leaves the will to print")
        << true << Qt::Key_Return << u"The Will Is Left To Print"_s << 1 << false;
    QTest::newRow("window closed, Enter leaves the affidavit to print")
        << false << Qt::Key_Return << u"The Affidavit Is Left To Print"_s << 1 << true;
}

void tst_PrintFaults::closingWithAWillAtThePrinterAsks()
{
    QFETCH(bool, endProgram);
    QFETCH(Qt::Key, answer);
    QFETCH(QString, told);
    QFETCH(int, jobsLeft);
    QFETCH(bool, affidavit);
    // GIVEN a will, or its affidavit, waiting at a printer that cannot be
    // reached, its progress window put away with Wait
    NetworkPrinter printer;
    MainMenu menu(m_desktop->services(), *m_windows, *m_particulars);
    menu.show();
    QWidget *window = windowPrintingTo(printer);
    QVERIFY(window != nullptr);
    if (affidavit)
        pressPrintAffidavit(window);
    else
        pressPrint(window);
    QTRY_VERIFY_WITH_TIMEOUT(progressShowing(window, u"The printer says"_s), 30000);
    QTest::mouseClick(progressShowing(window, QString())->findChild<QPushButton *>(u"wait"_s),
                      Qt::LeftButton);
    MessageBoxAnswerer answerer;
    const QString question = affidavit ? u"Withdraw The Waiting Affidavit?"_s
                                       : DataEntryWindow::withdrawOnCloseTitle.toString();
    answerer.keys = {{menu.windowTitle(), Qt::Key_Y}, {question, answer}, {told, Qt::Key_Return}};

    // WHEN the data-entry window is closed, or the program ended from the
    // main window, as the user does from the window they are in
    QWidget *from = endProgram ? static_cast<QWidget *>(&menu) : window;
    QApplication::setActiveWindow(from);
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), from, 30000);
    QTimer::singleShot(0, this, [&] {
        if (endProgram)
            menu.close();
        else
            window->close();
    });

    // THEN the user is asked first, with No the default, and what was chosen
    // is done and said
    QTRY_COMPARE_WITH_TIMEOUT(answerer.seen.size(), endProgram ? 3 : 2, 30000);
    QTest::qWait(100);
    const qsizetype asked = endProgram ? 1 : 0;
    if (endProgram)
        QCOMPARE(answerer.seen.first().text, MainMenu::closeQuestion.toString());
    QCOMPARE(answerer.seen.at(asked).title, question);
    QVERIFY2(answerer.seen.at(asked).text.startsWith(affidavit ? u"An affidavit from this window"_s
                                                               : u"A will from this window"_s),
             qPrintable(answerer.seen.at(asked).text));
    QVERIFY(answerer.seen.at(asked).noIsDefault);
    QCOMPARE(answerer.seen.at(asked).window, window);
    QCOMPARE(answerer.seen.at(asked + 1).title, told);
    QCOMPARE(answerer.seen.size(), asked + 2);
    QTRY_COMPARE(m_windows->openWindow(WillType::WifeChildren), nullptr);
    QCOMPARE(menu.isVisible(), !endProgram);
    const QStringList jobs = activeJobs();
    QCOMPARE(jobs.size(), jobsLeft);
    QCOMPARE(printer.received.size(), 0);
    if (endProgram || jobs.isEmpty())
        return;

    // AND a will left to print that is cancelled at the server later is told
    // of over the main window, naming its job, in a box that blocks nothing
    QVERIFY(m_server.run(u"cancel"_s, {jobs.first()}));
    const auto toldBox = [] () -> QMessageBox * {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(window);
            if (box != nullptr && box->isVisible()
                && box->windowTitle() == PrintRun::failureTitle.toString())
                return box;
        }
        return nullptr;
    };
    QTRY_VERIFY_WITH_TIMEOUT(toldBox() != nullptr, 30000);
    QMessageBox *box = toldBox();
    QCOMPARE(box->parentWidget(), &menu);
    QVERIFY(!box->isModal());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    const QStringList words = affidavit
        ? QStringList{u"About the affidavit left to print"_s, u"the job \"Affidavit of Execution\""_s,
                      u"The affidavit was cancelled"_s}
        : QStringList{u"About the will left to print"_s, u"the job \"Last Will and Testament\""_s,
                      u"The will was cancelled"_s};
    for (const QString &said : words)
        QVERIFY2(box->text().contains(said), qPrintable(box->text()));
    QVERIFY(answerer.seen.size() == asked + 2);
    box->close();
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    PanelButton::installAccessibility();
    KeyboardHandover handover;
    if (onWayland())
        app.installEventFilter(&handover);
    tst_PrintFaults test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_print_faults.moc"

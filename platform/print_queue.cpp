#include "print_queue.h"

#include "failure.h"

#include <cups/cups.h>

#include <QPageSize>
#include <QSizeF>

#include <cmath>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

using Clock = std::chrono::steady_clock;

QString option(const cups_dest_t *dest, const char *name)
{
    return QString::fromUtf8(cupsGetOption(name, dest->num_options, dest->options));
}

bool succeeded(ipp_status_t status) { return status <= IPP_STATUS_OK_EVENTS_COMPLETE; }

/// Hundredths of a millimetre, as the print system measures paper, in points.
double points(int hundredthsOfMillimetre) { return hundredthsOfMillimetre * 72.0 / 2540.0; }

const QString checkAndPrintAgain = u"Check the printer and print again."_s;
const QString lookBeforePrintingAgain
    = u"Look at the printer and its queue before printing again."_s;

/// A printer state reason that reports a fault, as the print system names
/// them: "-error" and "-warning" endings, and the reasons that say the printer
/// cannot be reached.
bool isFault(const QString &reason)
{
    static const QStringList unreachable{u"offline-report"_s, u"timed-out"_s, u"shutdown"_s,
                                         u"connecting-to-device"_s, u"paused"_s};
    return reason.endsWith(u"-error"_s) || reason.endsWith(u"-warning"_s)
        || unreachable.contains(reason);
}

} // namespace

/// One connection to the print server, with what it told about the queue.
/// Every wait for the server ends at the deadline: the print system's client
/// library asks this session whether to go on waiting each second.
struct DefaultQueue::Session {
    const std::atomic<bool> *abandoned = nullptr;
    http_t *http = nullptr;
    cups_dest_t *dest = nullptr;
    cups_dinfo_t *info = nullptr;
    QPageLayout page;
    QByteArray media; ///< the paper's name as the print system knows it
    Clock::time_point waitingSince;
    Clock::time_point deadline;
    bool timedOut = false;

    /// How a request to the print server went wrong.
    enum class Trouble {
        NoAnswer, ///< the server kept silent until the deadline
        Lost, ///< the connection broke: the server stopped or went away
        Refused, ///< the server answered and said no
    };

    ~Session()
    {
        if (info != nullptr)
            cupsFreeDestInfo(info);
        if (dest != nullptr)
            cupsFreeDests(1, dest);
        if (http != nullptr)
            httpClose(http);
    }

    void startWaiting(Clock::duration allowed = answerTimeout)
    {
        waitingSince = Clock::now();
        deadline = waitingSince + allowed;
        timedOut = false;
    }

    bool isAbandoned() const { return abandoned != nullptr && abandoned->load(); }

    static int goOnWaiting(http_t *, void *session)
    {
        auto *self = static_cast<Session *>(session);
        if (Clock::now() < self->deadline && !self->isAbandoned())
            return 1;
        self->timedOut = true;
        return 0;
    }

    /// The whole seconds waited on the server so far, as the user would
    /// count them on a clock.
    qint64 secondsWaited() const
    {
        return qint64(
            std::lround(std::chrono::duration<double>(Clock::now() - waitingSince).count()));
    }

    /// Why the last request failed; asked right after it, before any other.
    Trouble trouble() const
    {
        if (timedOut)
            return Trouble::NoAnswer;
        const ipp_status_t status = cupsLastError();
        if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL
            || httpError(http) != 0)
            return Trouble::Lost;
        return Trouble::Refused;
    }

    /// What the server gave as its reason for refusing the last request:
    /// its own words, never a left-over text of the client library.
    static QString serverReason()
    {
        if (succeeded(cupsLastError()))
            return {};
        return QString::fromUtf8(cupsLastErrorString());
    }

    QString name() const { return QString::fromUtf8(dest->name); }

    /// A request failed before the whole job was in the server's hands.
    Failure notSent() const
    {
        switch (trouble()) {
        case Trouble::NoAnswer:
            return Failure(u"The print server stopped answering while the will was being sent, "
                           u"and printing gave up after %1 seconds; nothing was printed. "_s.arg(
                               secondsWaited())
                           + checkAndPrintAgain);
        case Trouble::Lost:
            return Failure(u"The print server stopped while the will was being sent; nothing was "
                           u"printed. "_s
                           + checkAndPrintAgain);
        case Trouble::Refused:
            break;
        }
        const QString reason = serverReason();
        return Failure(
            u"The printer \"%1\" refused the will; nothing was printed.%2 "_s.arg(
                name(), reason.isEmpty() ? QString() : u" The print server said: %1."_s.arg(reason))
            + checkAndPrintAgain);
    }

    /// The last piece of the job was sent but its receipt never came back:
    /// the server may have queued the whole job just before it went silent.
    PerhapsPrinted perhapsSent() const
    {
        const QString what = trouble() == Trouble::NoAnswer
            ? u"The print server stopped answering just as the will reached it, and printing "
              u"gave up after %1 seconds"_s.arg(secondsWaited())
            : u"The print server stopped just as the will reached it"_s;
        return PerhapsPrinted(what + u"; the will may not have been printed. "_s
                              + lookBeforePrintingAgain);
    }

    /// Sends one request and hands back the server's answer, or nothing when
    /// it did not answer or said no.
    ipp_t *ask(ipp_op_t operation, int job, std::initializer_list<const char *> attributes)
    {
        ipp_t *request = ippNewRequest(operation);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                     cupsGetOption("printer-uri-supported", dest->num_options, dest->options));
        if (job > 0)
            ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                     cupsUser());
        ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                      int(attributes.size()), nullptr, attributes.begin());
        ipp_t *response = cupsDoRequest(http, request, "/");
        if (response != nullptr && !succeeded(ippGetStatusCode(response))) {
            ippDelete(response);
            return nullptr;
        }
        return response;
    }

    /// The printer's state as the server tells it now, into the status.
    void readPrinter(JobStatus &status)
    {
        ipp_t *response = ask(IPP_OP_GET_PRINTER_ATTRIBUTES, 0,
                              {"printer-state", "printer-state-message", "printer-state-reasons"});
        if (response == nullptr)
            return;
        if (ipp_attribute_t *state = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM))
            status.printerStopped = ippGetInteger(state, 0) == IPP_PSTATE_STOPPED;
        if (ipp_attribute_t *message
            = ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT))
            status.printerMessage = QString::fromUtf8(ippGetString(message, 0, nullptr)).trimmed();
        if (ipp_attribute_t *reasons
            = ippFindAttribute(response, "printer-state-reasons", IPP_TAG_KEYWORD)) {
            for (int i = 0; i < ippGetCount(reasons); ++i) {
                const QString reason = QString::fromUtf8(ippGetString(reasons, i, nullptr));
                if (isFault(reason))
                    status.printerFaults << reason;
            }
        }
        ippDelete(response);
    }

    /// " (the printer's own words)", or nothing when it gave none.
    static QString because(const JobStatus &printer)
    {
        return printer.printerMessage.isEmpty() ? QString()
                                                : u" (%1)"_s.arg(printer.printerMessage);
    }
};

DefaultQueue::DefaultQueue(const std::atomic<bool> *abandoned)
    : m_session(std::make_unique<Session>())
{
    Session &session = *m_session;
    session.abandoned = abandoned;
    // One deadline for everything up to the queued job, however many
    // requests it takes: a server that answers the first and then stalls is
    // given up on in the time the message says.
    session.startWaiting();
    const int milliseconds = int(std::chrono::milliseconds(answerTimeout).count());
    session.http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                milliseconds, nullptr);
    if (session.http == nullptr)
        throw Failure(u"The print server is not running, so nothing can be printed. Start the "
                      u"printing service (CUPS) and try again."_s);
    httpSetTimeout(session.http, 1.0, &Session::goOnWaiting, &session);

    session.dest = cupsGetNamedDest(session.http, nullptr, nullptr);
    if (session.dest == nullptr) {
        switch (session.trouble()) {
        case Session::Trouble::NoAnswer:
            throw Failure(u"The print server does not answer: printing gave up after %1 seconds "
                          u"and nothing was printed. Restart the printing service (CUPS) and try "
                          u"again."_s.arg(session.secondsWaited()));
        case Session::Trouble::Lost:
            throw Failure(u"The print server stopped before the will could be sent; nothing was "
                          u"printed. "_s
                          + checkAndPrintAgain);
        case Session::Trouble::Refused: {
            // A default named by the user's own settings (~/.cups/lpoptions,
            // LPDEST or PRINTER) that does not exist hides the system's
            // default: the print system's reason says which setting it is.
            QString reason = Session::serverReason();
            if (reason.endsWith(u'.'))
                reason.chop(1);
            const bool plain = reason.isEmpty() || reason == u"No default destination"_s;
            throw Failure(u"There is no default printer%1. Choose a default printer in the "
                          u"desktop's printer settings and try again."_s.arg(
                              plain ? QString() : u" (%1)"_s.arg(reason)));
        }
        }
    }

    // The reason a queue was stopped or closed is kept in its state message,
    // which the queue's summary leaves out: it is asked for.
    JobStatus printer;
    session.readPrinter(printer);
    if (printer.printerMessage.isEmpty())
        printer.printerMessage = option(session.dest, "printer-state-message");
    const QString because = Session::because(printer);
    if (option(session.dest, "printer-state") == QString::number(IPP_PSTATE_STOPPED))
        throw Failure(u"The printer \"%1\" is stopped%2. Resume it in the desktop's printer "
                      u"settings and try again."_s.arg(name(), because));
    if (option(session.dest, "printer-is-accepting-jobs") == u"false"_s)
        throw Failure(u"The printer \"%1\" is not accepting jobs%2. Allow it to accept jobs in "
                      u"the desktop's printer settings and try again."_s.arg(name(), because));

    // The paper: the one the user chose for this printer, else the queue's own.
    session.info = cupsCopyDestInfo(session.http, session.dest);
    if (session.info == nullptr)
        throw session.notSent();
    QByteArray media = cupsGetOption("media", session.dest->num_options, session.dest->options);
    if (media.isEmpty())
        media = cupsGetOption("PageSize", session.dest->num_options, session.dest->options);
    if (media.isEmpty()) {
        if (ipp_attribute_t *attribute
            = cupsFindDestDefault(session.http, session.dest, session.info, "media"))
            media = ippGetString(attribute, 0, nullptr);
    }
    cups_size_t size{};
    const bool known
        = (!media.isEmpty()
           && cupsGetDestMediaByName(session.http, session.dest, session.info, media.constData(),
                                     CUPS_MEDIA_FLAGS_DEFAULT, &size))
        || cupsGetDestMediaDefault(session.http, session.dest, session.info,
                                   CUPS_MEDIA_FLAGS_DEFAULT, &size);
    if (!known || size.width <= 0 || size.length <= 0)
        throw Failure(u"The printer \"%1\" does not say what paper it prints on, so the will "
                      u"cannot be laid out for it. Choose a paper size for it in the desktop's "
                      u"printer settings and try again."_s.arg(name()));
    session.media = size.media;
    // Sizes come in whole hundredths of a millimetre: A4 and Letter are found
    // again as the standard sizes they are.
    const QPageSize paper(QSizeF(points(size.width), points(size.length)), QPageSize::Point,
                          QString(), QPageSize::FuzzyMatch);
    session.page = QPageLayout(
        paper, QPageLayout::Portrait,
        QMarginsF(points(size.left), points(size.top), points(size.right), points(size.bottom)),
        QPageLayout::Point);
}

DefaultQueue::~DefaultQueue() = default;

QString DefaultQueue::name() const { return m_session->name(); }

QPageLayout DefaultQueue::pageLayout() const { return m_session->page; }

int DefaultQueue::submit(const QByteArray &pdf, const QString &title)
{
    Session &session = *m_session;
    const QByteArray titleUtf8 = title.toUtf8();

    // The will is laid out for this paper page by page: the queue's defaults
    // must not put two pages on a sheet, print on both sides, scale it or
    // print it more than once.
    cups_option_t *options = nullptr;
    int count = 0;
    count = cupsAddOption("copies", "1", count, &options);
    count = cupsAddOption("number-up", "1", count, &options);
    count = cupsAddOption("sides", "one-sided", count, &options);
    count = cupsAddOption("print-scaling", "none", count, &options);
    count = cupsAddOption("orientation-requested", "3", count, &options); // portrait
    if (!session.media.isEmpty())
        count = cupsAddOption("media", session.media.constData(), count, &options);
    int job = 0;
    const ipp_status_t created = cupsCreateDestJob(session.http, session.dest, session.info, &job,
                                                   titleUtf8.constData(), count, options);
    cupsFreeOptions(count, options);
    if (!succeeded(created) || job <= 0)
        throw session.notSent();

    // Until the last piece is acknowledged the server holds no whole document,
    // so a job cut short here never prints; it is withdrawn all the same.
    const auto cutShort = [&] {
        const Failure failure = session.notSent();
        cancel(job);
        return failure;
    };
    if (cupsStartDestDocument(session.http, session.dest, session.info, job, titleUtf8.constData(),
                              CUPS_FORMAT_PDF, 0, nullptr, 1)
        != HTTP_STATUS_CONTINUE)
        throw cutShort();
    constexpr qsizetype piece = 64 * 1024;
    for (qsizetype sent = 0; sent < pdf.size(); sent += piece) {
        if (cupsWriteRequestData(session.http, pdf.constData() + sent,
                                 size_t(std::min(piece, pdf.size() - sent)))
            != HTTP_STATUS_CONTINUE)
            throw cutShort();
    }
    if (!succeeded(cupsFinishDestDocument(session.http, session.dest, session.info))) {
        if (session.trouble() != Session::Trouble::Refused)
            throw session.perhapsSent();
        throw cutShort();
    }
    return job;
}

DefaultQueue::JobStatus DefaultQueue::status(int job)
{
    Session &session = *m_session;
    session.startWaiting();
    using State = JobStatus::State;
    JobStatus status;
    for (;;) {
        ipp_t *response
            = session.ask(IPP_OP_GET_JOB_ATTRIBUTES, job, {"job-state", "job-state-reasons"});
        if (response != nullptr) {
            ipp_attribute_t *state = ippFindAttribute(response, "job-state", IPP_TAG_ENUM);
            switch (state != nullptr ? ippGetInteger(state, 0) : 0) {
            case IPP_JSTATE_PENDING:
                status.state = State::Waiting;
                break;
            case IPP_JSTATE_HELD:
                status.state = State::Held;
                break;
            case IPP_JSTATE_PROCESSING:
                status.state = State::Printing;
                break;
            case IPP_JSTATE_STOPPED:
                status.state = State::Stopped;
                break;
            case IPP_JSTATE_CANCELED:
                status.state = State::Cancelled;
                break;
            case IPP_JSTATE_ABORTED:
                status.state = State::Aborted;
                break;
            case IPP_JSTATE_COMPLETED:
                status.state = State::Completed;
                break;
            default:
                status.state = State::Gone;
                break;
            }
            ippDelete(response);
            session.readPrinter(status);
            return status;
        }
        if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) {
            status.state = State::Gone;
            return status;
        }
        if (session.timedOut || session.isAbandoned())
            break;
        // The server went away: it may come back with the job, or without.
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        if (Clock::now() >= session.deadline || session.isAbandoned())
            break;
        httpReconnect2(session.http, 1000, nullptr);
    }
    throw PerhapsPrinted(u"The print server stopped answering while the will was waiting to be "
                         u"printed, and Quillmere 96 gave up after %1 seconds; the will may not "
                         u"have been printed. "_s.arg(session.secondsWaited())
                         + lookBeforePrintingAgain);
}

bool DefaultQueue::cancel(int job)
{
    Session &session = *m_session;
    if (session.isAbandoned())
        return false;
    session.startWaiting(std::chrono::seconds(2));
    return succeeded(cupsCancelDestJob(session.http, session.dest, job));
}

#include "print_queue.h"

#include "failure.h"

#include <cups/cups.h>

#include <QPageSize>
#include <QRegularExpression>
#include <QSizeF>

#include <algorithm>
#include <cmath>
#include <optional>
#include <thread>
#include <vector>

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

/// The printer's paper of a name, with its margins. The paper is first
/// looked for among those the printer lists, by its exact name: asked by name,
/// the print system's client library answers a custom size with the first
/// paper listed that holds it, another paper of another shape.
bool mediaNamed(http_t *http, cups_dest_t *dest, cups_dinfo_t *info, const QByteArray &name,
                cups_size_t *size)
{
    const int count = cupsGetDestMediaCount(http, dest, info, CUPS_MEDIA_FLAGS_DEFAULT);
    for (int index = 0; index < count; ++index) {
        cups_size_t listed{};
        if (cupsGetDestMediaByIndex(http, dest, info, index, CUPS_MEDIA_FLAGS_DEFAULT, &listed)
            && name == listed.media) {
            *size = listed;
            return true;
        }
    }
    return cupsGetDestMediaByName(http, dest, info, name.constData(), CUPS_MEDIA_FLAGS_DEFAULT,
                                  size);
}

/// The will's page count, as the PDF's page tree states it; 0 if it does not.
int pageCount(const QByteArray &pdf)
{
    static const QRegularExpression count(uR"(/Type\s*/Pages\b[^>]*?/Count\s+(\d+))"_s);
    const QRegularExpressionMatch match = count.match(QString::fromLatin1(pdf));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

/// An option the job carries so that a default of the queue cannot change
/// what lands on the sheet, with its neutral value and what it is in words.
struct JobOption {
    const char *name;
    const char *value;
    const char *words;
};

// clang-format off
// name, neutral value, what a queue default of it changes, in the user's words
const JobOption paperOptions[] = {
    {"copies",                     "1",                                 "the number of copies"},
    {"multiple-document-handling", "separate-documents-collated-copies", "the order of the copies"},
    {"number-up",                  "1",                                 "the pages printed on a sheet"},
    {"number-up-layout",           "lrtb",                              "the order of the pages on a sheet"},
    {"page-border",                "none",                              "a border round each page"},
    {"sides",                      "one-sided",                         "printing on both sides"},
    {"print-scaling",              "none",                              "the scaling of the pages"},
    {"fit-to-page",                "false",                             "the scaling of the pages"},
    {"orientation-requested",      "3",                                 "the orientation of the pages"},
    {"landscape",                  "false",                             "the orientation of the pages"},
    {"mirror",                     "false",                             "mirror-image printing"},
    {"page-set",                   "all",                               "which pages are printed (odd or even)"},
    {"outputorder",                "normal",                            "the order the pages come out in"},
    {"page-delivery",              "same-order",                        "the order the pages come out in"},
    {"booklet",                    "false",                             "booklet printing"},
};
// clang-format on

/// What an option of the job changes, in words, for a message.
QString optionWords(const char *name)
{
    const QByteArray option(name);
    if (option == "page-ranges")
        return u"which pages are printed"_s;
    if (option == "media")
        return u"the paper"_s;
    for (const JobOption &known : paperOptions) {
        if (option == known.name)
            return QString::fromLatin1(known.words);
    }
    return QString::fromLatin1(option);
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
    /// When the queue would have its jobs printed ("no-hold", "indefinite", a
    /// time): what a job held back until the program lets it go is given.
    QByteArray holdUntil = "no-hold";
    Clock::time_point waitingSince;
    Clock::time_point deadline;
    bool timedOut = false;
    /// When the server last answered about the queued job: the silence a
    /// message tells of is counted from here, however many waits it took.
    Clock::time_point lastAnswer;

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
    PerhapsPrinted perhapsSent(int job) const
    {
        const QString what = trouble() == Trouble::NoAnswer
            ? u"The print server stopped answering just as the will reached it, and printing "
              u"gave up after %1 seconds"_s.arg(secondsWaited())
            : u"The print server stopped just as the will reached it"_s;
        return PerhapsPrinted(what + u"; the will may not have been printed. "_s
                              + lookBeforePrintingAgain,
                              job);
    }

    /// What the server made of the options a job was created with, asked
    /// back before the job has its document: a failure naming what it did
    /// not take as it was sent, or nothing when it took every one.
    std::optional<Failure> changedOptions(int job, int count, cups_option_t *options)
    {
        ipp_t *sent = ippNew();
        cupsEncodeOptions2(sent, count, options, IPP_TAG_JOB);
        std::vector<const char *> names;
        for (ipp_attribute_t *attribute = ippFirstAttribute(sent); attribute != nullptr;
             attribute = ippNextAttribute(sent))
            names.push_back(ippGetName(attribute));
        ipp_t *kept = ask(IPP_OP_GET_JOB_ATTRIBUTES, job, names);
        if (kept == nullptr) {
            ippDelete(sent);
            return notSent();
        }
        QStringList changed;
        const auto text = [](ipp_attribute_t *attribute) {
            if (attribute == nullptr)
                return QByteArray();
            QByteArray buffer(1024, '\0');
            buffer.resize(
                qsizetype(ippAttributeString(attribute, buffer.data(), size_t(buffer.size()))));
            return buffer;
        };
        for (ipp_attribute_t *attribute = ippFirstAttribute(sent); attribute != nullptr;
             attribute = ippNextAttribute(sent)) {
            const char *name = ippGetName(attribute);
            if (text(ippFindAttribute(kept, name, IPP_TAG_ZERO)) == text(attribute))
                continue;
            const QString words = optionWords(name);
            if (!changed.contains(words))
                changed << words;
        }
        ippDelete(kept);
        ippDelete(sent);
        if (changed.isEmpty())
            return std::nullopt;
        return Failure(
            u"The printer \"%1\" would not print the will as it was laid out: it keeps its own "
            u"setting for %2. The will was withdrawn before anything was printed. Set the "
            u"printer back to its usual settings in the desktop's printer settings, or choose "
            u"another printer, and print again."_s.arg(name(), changed.join(u", "_s)));
    }

    /// A request about the queue, or about one of its jobs, from this user.
    ipp_t *newRequest(ipp_op_t operation, int job) const
    {
        ipp_t *request = ippNewRequest(operation);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                     cupsGetOption("printer-uri-supported", dest->num_options, dest->options));
        if (job > 0)
            ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                     cupsUser());
        return request;
    }

    /// Sends one request and hands back the server's answer, or nothing when
    /// it did not answer or said no.
    ipp_t *ask(ipp_op_t operation, int job, std::initializer_list<const char *> attributes)
    {
        return ask(operation, job, std::vector<const char *>(attributes));
    }
    ipp_t *ask(ipp_op_t operation, int job, const std::vector<const char *> &attributes)
    {
        ipp_t *request = newRequest(operation, job);
        ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                      int(attributes.size()), nullptr, attributes.data());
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
        = (!media.isEmpty() && mediaNamed(session.http, session.dest, session.info, media, &size))
        || cupsGetDestMediaDefault(session.http, session.dest, session.info,
                                   CUPS_MEDIA_FLAGS_DEFAULT, &size);
    if (!known || size.width <= 0 || size.length <= 0)
        throw Failure(u"The printer \"%1\" does not say what paper it prints on, so the will "
                      u"cannot be laid out for it. Choose a paper size for it in the desktop's "
                      u"printer settings and try again."_s.arg(name()));
    session.media = size.media;
    // The user's own setting for the queue, else the queue's.
    if (const char *hold
        = cupsGetOption("job-hold-until", session.dest->num_options, session.dest->options))
        session.holdUntil = hold;
    else if (ipp_attribute_t *attribute = cupsFindDestDefault(session.http, session.dest,
                                                              session.info, "job-hold-until"))
        session.holdUntil = ippGetString(attribute, 0, nullptr);
    if (session.holdUntil.isEmpty())
        session.holdUntil = "no-hold";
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

    // The will is laid out for this paper page by page: no default of the
    // queue may leave out a page, turn, mirror, scale or gather pages on a
    // sheet, print on both sides or print it more than once. A job cannot
    // ask for "no page range": the range of all its pages is the neutral one.
    const int pages = pageCount(pdf);
    const QByteArray allPages = "1-" + QByteArray::number(pages > 0 ? pages : 2147483647);
    cups_option_t *options = nullptr;
    int count = 0;
    for (const JobOption &option : paperOptions)
        count = cupsAddOption(option.name, option.value, count, &options);
    count = cupsAddOption("page-ranges", allPages.constData(), count, &options);
    if (!session.media.isEmpty())
        count = cupsAddOption("media", session.media.constData(), count, &options);
    // Held back until release: a will the user withdraws while it is handed
    // over never starts to print, however late the server takes it.
    count = cupsAddOption("job-hold-until", "indefinite", count, &options);
    int job = 0;
    const ipp_status_t created = cupsCreateDestJob(session.http, session.dest, session.info, &job,
                                                   titleUtf8.constData(), count, options);
    if (!succeeded(created) || job <= 0) {
        cupsFreeOptions(count, options);
        throw session.notSent();
    }

    // Until the last piece is acknowledged the server holds no whole document,
    // so a job cut short here never prints; it is withdrawn all the same.
    const auto cutShort = [&] {
        const Failure failure = session.notSent();
        cancel(job);
        return failure;
    };
    // The job holds no document yet: whatever the server did not take as it
    // was asked is found out before anything can print.
    const std::optional<Failure> changed = session.changedOptions(job, count, options);
    cupsFreeOptions(count, options);
    if (changed) {
        cancel(job);
        throw *changed;
    }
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
    // A whole document the server never acknowledged may be queued or not:
    // that is said at once, not found out by asking after the job again.
    const ipp_status_t finished = cupsFinishDestDocument(session.http, session.dest, session.info);
    if (session.timedOut || !succeeded(finished)) {
        if (session.trouble() != Session::Trouble::Refused)
            throw session.perhapsSent(job);
        throw cutShort();
    }
    session.lastAnswer = Clock::now();
    return job;
}

void DefaultQueue::release(int job)
{
    Session &session = *m_session;
    ipp_t *request = session.newRequest(IPP_OP_SET_JOB_ATTRIBUTES, job);
    // "no-hold" and "indefinite" are keywords; a time of day is a name.
    const bool keyword = std::all_of(session.holdUntil.cbegin(), session.holdUntil.cend(),
                                     [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; });
    ippAddString(request, IPP_TAG_JOB, keyword ? IPP_TAG_KEYWORD : IPP_TAG_NAME, "job-hold-until",
                 nullptr, session.holdUntil.constData());
    ippDelete(cupsDoRequest(session.http, request, "/"));
    if (!session.timedOut && succeeded(cupsLastError())) {
        session.lastAnswer = Clock::now();
        return;
    }
    // Refused, the job stays held: it is withdrawn, and nothing printed.
    if (session.trouble() == Session::Trouble::Refused) {
        const Failure failure = session.notSent();
        cancel(job);
        throw failure;
    }
    throw session.perhapsSent(job);
}

DefaultQueue::JobStatus DefaultQueue::status(int job, std::chrono::milliseconds allowed)
{
    Session &session = *m_session;
    session.startWaiting(allowed);
    using State = JobStatus::State;
    JobStatus status;
    for (;;) {
        ipp_t *response
            = session.ask(IPP_OP_GET_JOB_ATTRIBUTES, job,
                          {"job-state", "job-state-reasons", "job-printer-state-message"});
        if (response != nullptr) {
            QString jobMessage;
            if (ipp_attribute_t *message
                = ippFindAttribute(response, "job-printer-state-message", IPP_TAG_TEXT))
                jobMessage = QString::fromUtf8(ippGetString(message, 0, nullptr)).trimmed();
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
            session.lastAnswer = Clock::now();
            session.readPrinter(status);
            // What the printer said while it had this job, where it says
            // nothing of itself now.
            if (status.printerMessage.isEmpty())
                status.printerMessage = jobMessage;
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
    // The seconds since the server last answered, which a wait begun later
    // than that would understate.
    const Clock::time_point silentSince = session.lastAnswer == Clock::time_point{}
        ? session.waitingSince
        : std::min(session.lastAnswer, session.waitingSince);
    const qint64 silent
        = qint64(std::lround(std::chrono::duration<double>(Clock::now() - silentSince).count()));
    throw PerhapsPrinted(u"The print server stopped answering while the will was waiting to be "
                         u"printed, and Quillmere 96 gave up after %1 seconds; the will may not "
                         u"have been printed. "_s.arg(silent)
                             + lookBeforePrintingAgain,
                         job);
}

bool DefaultQueue::cancel(int job, std::chrono::milliseconds allowed)
{
    Session &session = *m_session;
    if (session.isAbandoned())
        return false;
    session.startWaiting(allowed);
    if (succeeded(cupsCancelDestJob(session.http, session.dest, job)))
        return true;
    // A request left unanswered leaves the connection useless: the next
    // one starts on a new one.
    if (session.trouble() != Session::Trouble::Refused)
        httpReconnect2(session.http, 1000, nullptr);
    return false;
}

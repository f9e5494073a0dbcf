#include "print_queue.h"

#include "failure.h"

#include <cups/cups.h>

#include <QPageSize>
#include <QSizeF>

using namespace Qt::StringLiterals;

namespace {

QString option(const cups_dest_t *dest, const char *name)
{
    return QString::fromUtf8(cupsGetOption(name, dest->num_options, dest->options));
}

bool succeeded(ipp_status_t status) { return status <= IPP_STATUS_OK_EVENTS_COMPLETE; }

/// Hundredths of a millimetre, as the print system measures paper, in points.
double points(int hundredthsOfMillimetre) { return hundredthsOfMillimetre * 72.0 / 2540.0; }

const QString checkAndPrintAgain = u"Check the printer and print again."_s;

} // namespace

/// One connection to the print server, with what it told about the queue.
/// Every wait for the server ends at the deadline: the print system's client
/// library asks this session whether to go on waiting each second.
struct DefaultQueue::Session {
    http_t *http = nullptr;
    cups_dest_t *dest = nullptr;
    cups_dinfo_t *info = nullptr;
    QPageLayout page;
    std::chrono::steady_clock::time_point deadline;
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

    void startWaiting() { deadline = std::chrono::steady_clock::now() + answerTimeout; }

    static int goOnWaiting(http_t *, void *session)
    {
        auto *self = static_cast<Session *>(session);
        if (std::chrono::steady_clock::now() < self->deadline)
            return 1;
        self->timedOut = true;
        return 0;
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
                               answerTimeout.count())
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
    Failure perhapsSent() const
    {
        const QString what = trouble() == Trouble::NoAnswer
            ? u"The print server stopped answering just as the will reached it, and printing "
              u"gave up after %1 seconds"_s.arg(answerTimeout.count())
            : u"The print server stopped just as the will reached it"_s;
        return Failure(what
                       + u"; whether the will was printed is not known. Look at the printer and "
                         u"its queue before printing again."_s);
    }

    /// Withdraws a job that will not print as it is; true if the server took
    /// it back. Asked only while the connection still answers.
    bool cancel(int job)
    {
        if (timedOut)
            return false;
        deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        return succeeded(cupsCancelDestJob(http, dest, job));
    }

    /// The state the server has the job in, or 0 if it did not say.
    int jobState(int job)
    {
        ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                     cupsGetOption("printer-uri-supported", dest->num_options, dest->options));
        ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                     cupsUser());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                     "job-state");
        ipp_t *response = cupsDoRequest(http, request, "/");
        int state = 0;
        if (response != nullptr && succeeded(ippGetStatusCode(response))) {
            if (ipp_attribute_t *attribute = ippFindAttribute(response, "job-state", IPP_TAG_ENUM))
                state = ippGetInteger(attribute, 0);
        }
        ippDelete(response);
        return state;
    }
};

DefaultQueue::DefaultQueue()
    : m_session(std::make_unique<Session>())
{
    Session &session = *m_session;
    const int milliseconds = int(std::chrono::milliseconds(answerTimeout).count());
    session.http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                milliseconds, nullptr);
    if (session.http == nullptr)
        throw Failure(u"The print server is not running, so nothing can be printed. Start the "
                      u"printing service (CUPS) and try again."_s);
    httpSetTimeout(session.http, 1.0, &Session::goOnWaiting, &session);

    session.startWaiting();
    session.dest = cupsGetNamedDest(session.http, nullptr, nullptr);
    if (session.dest == nullptr) {
        switch (session.trouble()) {
        case Session::Trouble::NoAnswer:
            throw Failure(u"The print server does not answer: printing gave up after %1 seconds "
                          u"and nothing was printed. Restart the printing service (CUPS) and try "
                          u"again."_s.arg(answerTimeout.count()));
        case Session::Trouble::Lost:
            throw Failure(u"The print server stopped before the will could be sent; nothing was "
                          u"printed. "_s
                          + checkAndPrintAgain);
        case Session::Trouble::Refused:
            throw Failure(u"There is no default printer. Choose a default printer in the "
                          u"desktop's printer settings and try again."_s);
        }
    }

    const QString reason = option(session.dest, "printer-state-message");
    const QString because = reason.isEmpty() ? QString() : u" (%1)"_s.arg(reason);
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

void DefaultQueue::submit(const QByteArray &pdf, const QString &title)
{
    Session &session = *m_session;
    session.startWaiting();
    const QByteArray titleUtf8 = title.toUtf8();
    int job = 0;
    if (!succeeded(cupsCreateDestJob(session.http, session.dest, session.info, &job,
                                     titleUtf8.constData(), 0, nullptr))
        || job <= 0)
        throw session.notSent();

    // Until the last piece is acknowledged the server holds no whole document,
    // so a job cut short here never prints; it is withdrawn all the same.
    const auto cutShort = [&] {
        const Failure failure = session.notSent();
        session.cancel(job);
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

    // The server has the whole job; it prints only if the server lets it.
    const int state = session.jobState(job);
    if (state == 0 && session.trouble() == Session::Trouble::Refused)
        return; // taken, though the server keeps its state to itself
    switch (state) {
    case IPP_JSTATE_PENDING:
    case IPP_JSTATE_PROCESSING:
    case IPP_JSTATE_COMPLETED:
        return;
    case IPP_JSTATE_HELD:
        if (session.cancel(job))
            throw Failure(u"The print server held the will back instead of printing it, so it "
                          u"was withdrawn; nothing was printed. "_s
                          + checkAndPrintAgain);
        throw Failure(u"The print server is holding the will back instead of printing it. "
                      u"Release or cancel it in the desktop's printer settings."_s);
    case IPP_JSTATE_STOPPED:
        session.cancel(job);
        throw Failure(u"The printer \"%1\" stopped as the will reached it, so the will was "
                      u"withdrawn; anything printed of it is incomplete. "_s.arg(name())
                      + checkAndPrintAgain);
    case IPP_JSTATE_CANCELED:
        throw Failure(u"The print server cancelled the will instead of printing it. "_s
                      + checkAndPrintAgain);
    case IPP_JSTATE_ABORTED:
        throw Failure(u"The print server could not print the will and gave up on it. "_s
                      + checkAndPrintAgain);
    default:
        throw session.perhapsSent();
    }
}

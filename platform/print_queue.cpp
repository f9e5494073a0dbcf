#include "print_queue.h"

#include "failure.h"

#include <cups/cups.h>

using namespace Qt::StringLiterals;

namespace {

QString option(cups_dest_t *dest, const char *name)
{
    return QString::fromUtf8(cupsGetOption(name, dest->num_options, dest->options));
}

bool printServerAnswers()
{
    http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                5000, nullptr);
    if (http == nullptr)
        return false;
    httpClose(http);
    return true;
}

} // namespace

DefaultQueue usableDefaultQueue()
{
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (dest == nullptr) {
        if (!printServerAnswers())
            throw Failure(u"The print server is not running, so nothing can be printed. Start "
                          u"the printing service (CUPS) and try again."_s);
        throw Failure(u"There is no default printer. Choose a default printer in the "
                      u"desktop's printer settings and try again."_s);
    }
    DefaultQueue queue;
    queue.name = QString::fromUtf8(dest->name);
    queue.acceptingJobs = option(dest, "printer-is-accepting-jobs") != u"false"_s;
    queue.stopped = option(dest, "printer-state") == QString::number(IPP_PSTATE_STOPPED);
    queue.stateMessage = option(dest, "printer-state-message");
    cupsFreeDests(1, dest);

    const QString because
        = queue.stateMessage.isEmpty() ? QString() : u" (%1)"_s.arg(queue.stateMessage);
    if (queue.stopped)
        throw Failure(u"The printer \"%1\" is stopped%2. Resume it in the desktop's printer "
                      u"settings and try again."_s.arg(queue.name, because));
    if (!queue.acceptingJobs)
        throw Failure(u"The printer \"%1\" is not accepting jobs%2. Allow it to accept jobs in "
                      u"the desktop's printer settings and try again."_s.arg(queue.name, because));
    return queue;
}

std::optional<QString> lastPrintSystemRefusal()
{
    if (cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE)
        return std::nullopt;
    return QString::fromUtf8(cupsLastErrorString());
}

#include "print_job.h"

#include "failure.h"
#include "print_queue.h"

#include <QMetaObject>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

using Clock = std::chrono::steady_clock;
using Status = DefaultQueue::JobStatus;

/// How often a queued job is asked after: often at first, as a will is
/// usually printed within a fraction of a second, then every 400 ms.
constexpr std::chrono::milliseconds firstPoll{25};
constexpr std::chrono::milliseconds pollEvery{400};

/// How long a queued job may go unprinted, with the printer saying something
/// of itself, before the printer counts as in trouble. A will of three pages
/// is through the print system in a few seconds; a printer that cannot be
/// reached is retried by the print system for as long as it takes, and says
/// so only in its state message.
constexpr std::chrono::seconds troubleAfter{8};

/// The printer's trouble in words, or nothing when it is not in trouble.
QString trouble(const Status &status, Clock::duration waited, const PrintedMatter &matter)
{
    if (status.state == Status::State::Held) {
        // The print server holds back a job whose printer failed it (a
        // device that is missing, a connection refused) to try it again
        // later: the printer's own words say why. Only a job held with the
        // printer saying nothing waits for someone to release it.
        if (!status.printerMessage.isEmpty())
            return status.printerMessage;
        if (!status.printerFaults.isEmpty())
            return status.printerFaults.join(u", "_s);
        return u"the print server is holding %1 back until someone releases it"_s.arg(
            matter.the());
    }
    if (status.state == Status::State::Stopped || status.printerStopped) {
        return status.printerMessage.isEmpty()
            ? u"the printer is stopped"_s
            : u"the printer is stopped (%1)"_s.arg(status.printerMessage);
    }
    if (!status.printerFaults.isEmpty())
        return status.printerMessage.isEmpty() ? status.printerFaults.join(u", "_s)
                                               : status.printerMessage;
    if (waited >= troubleAfter && !status.printerMessage.isEmpty())
        return status.printerMessage;
    return {};
}

} // namespace

struct PrintJob::Worker {
    explicit Worker(PrintedMatter printed)
        : matter(printed)
    {
    }

    const PrintedMatter matter;
    std::mutex mutex;
    std::condition_variable wake;
    std::atomic<bool> abandoned{false};
    bool withdrawn = false;
    Clock::time_point withdrawnAt; ///< when the user asked: the withdrawal's deadline counts from here
    bool withdrawTried = false; ///< the worker has asked the server to cancel
    std::optional<std::pair<QByteArray, QString>> document;
    std::thread thread;

    /// Sleeps until woken or the time is up; true if the job was abandoned.
    bool pause(std::chrono::milliseconds time)
    {
        std::unique_lock lock(mutex);
        wake.wait_for(lock, time,
                      [this] { return abandoned.load() || (withdrawn && !withdrawTried); });
        return abandoned.load();
    }

    /// Withdraws the queued job: asks the server to cancel it until the server
    /// confirms it cancelled or gone, for answerTimeout in all. The outcome
    /// and its message; never Printed unless the server says it was.
    std::pair<Outcome, QString> withdrawQueued(DefaultQueue &queue, int job,
                                               const QString &title);
    /// The withdrawal was not confirmed: the will may still print, and how
    /// to stop it.
    QString notConfirmed(const QString &printer, const QString &title);

    /// Whether the user has asked for the will to be withdrawn.
    bool withdrawalAsked()
    {
        const std::lock_guard lock(mutex);
        return withdrawn;
    }

    /// When the user asked for the will to be withdrawn.
    Clock::time_point withdrawalAskedAt()
    {
        const std::lock_guard lock(mutex);
        return withdrawnAt;
    }

    /// True once, when the user has asked for the will to be withdrawn.
    bool withdrawNow()
    {
        const std::lock_guard lock(mutex);
        if (!withdrawn || withdrawTried)
            return false;
        withdrawTried = true;
        return true;
    }

    void run(PrintJob *job);
};

void PrintJob::Worker::run(PrintJob *job)
{
    // Everything the job says reaches it on its own thread; should the job be
    // destroyed first, what was on its way is dropped with it.
    const auto post
        = [job](auto call) { QMetaObject::invokeMethod(job, call, Qt::QueuedConnection); };
    const auto finish = [&](Outcome outcome, const QString &message) {
        post([job, outcome, message] { emit job->finished(outcome, message); });
    };
    const auto report = [&](Stage stage, const QString &words) {
        post([job, stage, words] { emit job->progress(stage, words); });
    };
    std::optional<DefaultQueue> opened;
    std::pair<QByteArray, QString> will;
    int id = 0;
    try {
        report(Stage::FindingPrinter, {});
        DefaultQueue &queue = opened.emplace(&abandoned);
        post([job, name = queue.name(), page = queue.pageLayout()] {
            job->m_printerName = name;
            emit job->paperKnown(page);
        });

        {
            std::unique_lock lock(mutex);
            wake.wait(lock, [this] { return abandoned.load() || document || withdrawn; });
            if (abandoned)
                return;
            // A withdrawal that came before the will was handed over is
            // carried out by never handing it over.
            if (withdrawn) {
                finish(Outcome::Withdrawn,
                       u"%1 was withdrawn before it was sent to the printer; nothing was "
                       u"printed."_s.arg(matter.theAtStart()));
                return;
            }
            will = std::move(*document);
        }

        report(Stage::Sending, {});
        id = queue.submit(will.first, will.second);
        // A will withdrawn while it was handed over is never let go: the loop
        // below cancels it.
        if (!withdrawalAsked())
            queue.release(id);
        const Clock::time_point queued = Clock::now();
        std::optional<std::pair<Stage, QString>> told;
        std::chrono::milliseconds poll = firstPoll;
        for (;;) {
            if (withdrawNow()) {
                const auto [outcome, message] = withdrawQueued(queue, id, will.second);
                if (!abandoned)
                    finish(outcome, message);
                return;
            }
            const Status status = queue.status(id);
            switch (status.state) {
            case Status::State::Completed:
                finish(Outcome::Printed, {});
                return;
            case Status::State::Cancelled:
                finish(Outcome::NotPrinted,
                       u"%1 was cancelled at the printer \"%2\" instead of being printed. "
                       u"Check the printer and print again."_s.arg(matter.theAtStart(),
                                                                   queue.name()));
                return;
            case Status::State::Aborted:
                finish(Outcome::NotPrinted,
                       u"The print system could not print %1 on the printer \"%2\" and gave "
                       u"up on it. Check the printer and print again."_s.arg(matter.the(),
                                                                            queue.name()));
                return;
            case Status::State::Gone:
                finish(Outcome::NotKnown,
                       u"The print server lost track of %1 before it was printed; %1 may not "
                       u"have been printed. Look at the printer and its queue before printing "
                       u"again."_s.arg(matter.the()));
                return;
            case Status::State::Waiting:
            case Status::State::Printing:
            case Status::State::Held:
            case Status::State::Stopped:
                break;
            }
            // The printer's words are passed on as soon as the server has them;
            // a job the server has not taken up is never said to be printing.
            const QString words = trouble(status, Clock::now() - queued, matter);
            const Stage stage = !words.isEmpty()          ? Stage::PrinterInTrouble
                : status.state == Status::State::Printing ? Stage::Printing
                                                          : Stage::Queued;
            const std::pair now{stage, words.isEmpty() ? status.printerMessage : words};
            if (told != now) {
                report(now.first, now.second);
                told = now;
            }
            if (pause(poll))
                return;
            poll = std::min(poll * 2, pollEvery);
        }
    } catch (const PerhapsPrinted &failure) {
        if (abandoned)
            return;
        // The server went silent with the will perhaps queued. A withdrawal
        // asked for meanwhile is not lost with it: the job is cancelled as
        // soon as the server answers again, within the withdrawal's own
        // deadline; else the user learns the will may still print.
        if (withdrawalAsked()) {
            const int queued = failure.job() > 0 ? failure.job() : id;
            const auto [outcome, message] = queued > 0
                ? withdrawQueued(*opened, queued, will.second)
                : std::pair{Outcome::WithdrawalNotConfirmed,
                            notConfirmed(opened->name(), will.second)};
            if (!abandoned)
                finish(outcome, message);
            return;
        }
        finish(Outcome::NotKnown, failure.message());
    } catch (const Failure &failure) {
        if (!abandoned)
            finish(Outcome::NotPrinted, failure.message());
    }
}

std::pair<PrintJob::Outcome, QString>
PrintJob::Worker::withdrawQueued(DefaultQueue &queue, int job, const QString &title)
{
    const QString withdrawn
        = u"%1 was withdrawn from the printer \"%2\" and will not be printed. If the printer "
          u"had begun it, what came out is incomplete: destroy it."_s.arg(matter.theAtStart(),
                                                                          queue.name());
    const Clock::time_point until = withdrawalAskedAt() + DefaultQueue::answerTimeout;
    const auto left = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    };
    // A server that keeps silent is asked again as long as there is time:
    // a request it never answered may never have reached it.
    while (left().count() > 0 && !abandoned) {
        if (queue.cancel(job, left()))
            return {Outcome::Withdrawn, withdrawn};
        if (left().count() <= 0)
            break;
        // Refused: the job may have ended meanwhile. Its state says how.
        try {
            switch (queue.status(job, left()).state) {
            case Status::State::Cancelled:
            case Status::State::Aborted:
            case Status::State::Gone:
                return {Outcome::Withdrawn, withdrawn};
            case Status::State::Completed:
                return {Outcome::Printed, {}};
            case Status::State::Waiting:
            case Status::State::Printing:
            case Status::State::Held:
            case Status::State::Stopped:
                break;
            }
        } catch (const Failure &) {
            // Silent again: asked once more while time is left.
        }
        if (pause(std::min<std::chrono::milliseconds>(std::chrono::milliseconds(250), left())))
            break;
    }
    // Not Withdrawn, which would promise that nothing prints, nor Printed,
    // which would offer another copy: with what to do should it print after all.
    return {Outcome::WithdrawalNotConfirmed, notConfirmed(queue.name(), title)};
}

QString PrintJob::Worker::notConfirmed(const QString &printer, const QString &title)
{
    const qint64 seconds = qint64(std::lround(
        std::chrono::duration<double>(Clock::now() - withdrawalAskedAt()).count()));
    return u"The print server did not confirm that %1 was withdrawn from the printer \"%2\": "
           u"it did not answer for %3 seconds, and %1 may still print. To stop it, cancel the "
           u"job \"%4\" in the desktop's printer settings or in the printer's queue, and look "
           u"at the printer before printing again."_s.arg(matter.the(), printer)
               .arg(seconds)
               .arg(title);
}

PrintJob::PrintJob(PrintedMatter matter, QObject *parent)
    : QObject(parent)
    , m_worker(std::make_shared<Worker>(matter))
{
}

PrintJob::~PrintJob()
{
    {
        const std::lock_guard lock(m_worker->mutex);
        m_worker->abandoned = true;
    }
    m_worker->wake.notify_all();
    // Every wait on the server asks each second whether to go on.
    if (m_worker->thread.joinable())
        m_worker->thread.join();
}

void PrintJob::start()
{
    if (!m_worker->thread.joinable())
        m_worker->thread = std::thread([worker = m_worker.get(), this] { worker->run(this); });
}

void PrintJob::send(const QByteArray &pdf)
{
    {
        const std::lock_guard lock(m_worker->mutex);
        m_worker->document.emplace(pdf, m_worker->matter.jobTitle.toString());
    }
    m_worker->wake.notify_all();
}

void PrintJob::abandon()
{
    {
        const std::lock_guard lock(m_worker->mutex);
        m_worker->abandoned = true;
    }
    m_worker->wake.notify_all();
}

void PrintJob::withdraw()
{
    {
        const std::lock_guard lock(m_worker->mutex);
        if (!m_worker->withdrawn)
            m_worker->withdrawnAt = Clock::now();
        m_worker->withdrawn = true;
    }
    m_worker->wake.notify_all();
}

QString PrintJob::printerName() const { return m_printerName; }

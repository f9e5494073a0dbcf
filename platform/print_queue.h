#pragma once

#include <QByteArray>
#include <QPageLayout>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <memory>

/// The desktop's default print queue, reached over one connection to the print
/// server. Opening it finds the queue, checks that it runs and takes jobs, and
/// reads the paper it prints on with that paper's printable margins; nothing is
/// sent to print until submit. Every way the print system fails raises a
/// Failure that says in the user's words what happened and whether anything
/// was printed (PerhapsPrinted where that cannot be known); Qt's print support
/// tells none of this. Every call waits on the print server and may take as
/// long as answerTimeout: call it away from the windows.
class DefaultQueue {
public:
    /// How long the print server may keep silent before printing gives up on
    /// it. From opening the queue until the job is queued this is one deadline
    /// for all the requests together; while a job is followed, it is how long
    /// the server may go without answering.
    static constexpr std::chrono::seconds answerTimeout{10};

    /// How a job stands, as the print server tells it.
    struct JobStatus {
        enum class State {
            Waiting, ///< queued, not yet printing
            Printing,
            Held, ///< held back until someone releases it
            Stopped, ///< stopped part way, with the printer
            Completed,
            Cancelled,
            Aborted, ///< the print system gave up on it
            Gone, ///< the server no longer knows the job
        };
        State state = State::Waiting;
        bool printerStopped = false;
        /// The printer's own words about its state, as the print system shows
        /// them; where it says nothing now, what it last said with the job.
        QString printerMessage;
        /// The print system's reasons for the printer's state that report a
        /// fault ("media-jam-error", "offline-report"), "none" left out.
        QStringList printerFaults;

        friend bool operator==(const JobStatus &, const JobStatus &) = default;
    };

    /// Opens the queue. A set flag makes every wait on the server end at once,
    /// so a conversation nobody waits for any more never holds its thread.
    explicit DefaultQueue(const std::atomic<bool> *abandoned = nullptr);
    ~DefaultQueue();
    DefaultQueue(const DefaultQueue &) = delete;
    DefaultQueue &operator=(const DefaultQueue &) = delete;

    QString name() const;
    /// The queue's default paper, portrait, inside its printable margins.
    QPageLayout pageLayout() const;

    /// Hands the PDF document over as one job with the given title, and with
    /// the options that make it print as it was painted whatever the queue's
    /// own defaults: every page, once, one to a sheet, one-sided, upright,
    /// unmirrored, not scaled, without a border, on the queue's paper. The job
    /// is asked back before its document is sent: an option the server did
    /// not take as sent withdraws it, and raises a Failure naming the setting.
    /// A document the server never acknowledged raises PerhapsPrinted at
    /// once. Returns the job's number once the print server holds the whole
    /// job and has queued it, held back: nothing of it prints until release.
    int submit(const QByteArray &pdf, const QString &title);

    /// Lets a job submit held back print as the queue would have it. Within
    /// the deadline of the submission: a refusal withdraws the job and raises
    /// a Failure; a server that went silent raises PerhapsPrinted.
    void release(int job);

    /// Asks the print server how the job stands. A connection that broke is
    /// made again while the server may still answer; a server silent for as
    /// long as allowed raises PerhapsPrinted.
    JobStatus status(int job, std::chrono::milliseconds allowed = answerTimeout);

    /// Asks the server to withdraw the job, waiting for its answer for as long
    /// as allowed; true only if the server confirmed it. A connection left
    /// without an answer is made again for the next request.
    bool cancel(int job, std::chrono::milliseconds allowed = std::chrono::seconds(2));

private:
    struct Session;
    std::unique_ptr<Session> m_session;
};

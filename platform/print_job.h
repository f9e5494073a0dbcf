#pragma once

#include "printed_matter.h"

#include <QByteArray>
#include <QObject>
#include <QPageLayout>
#include <QString>

#include <memory>

/// One document (a will, an affidavit) sent to the desktop's default printer
/// and followed until it is printed; the will, below, stands for either. The conversation with the print server runs on a thread of its
/// own, so that no window ever waits on the server; every signal arrives on
/// the thread that made the job.
///
/// The job first finds the default queue and its paper (paperKnown), then
/// takes the will painted for that paper (send), hands it over, and follows
/// it until the print server reports it completed, or it can no longer be
/// printed. It reports what it is doing through progress, and ends with
/// exactly one finished, unless abandoned first. Only a completed job counts
/// as printed.
class PrintJob : public QObject {
    Q_OBJECT

public:
    enum class Outcome {
        Printed, ///< the print server reports the job completed
        NotPrinted, ///< nothing was printed; the message says why
        NotKnown, ///< the will may have been printed; the message says what to check
        Withdrawn, ///< withdrawn at the user's word before it was printed
        /// The user asked for the will to be withdrawn and the print server
        /// never confirmed it: the will may still print; the message says how
        /// to stop it. No copy is to be offered.
        WithdrawalNotConfirmed,
    };
    Q_ENUM(Outcome)

    enum class Stage {
        FindingPrinter, ///< opening the default queue
        Sending, ///< handing the will over
        Queued, ///< in the queue, not yet taken up by the print server; nothing wrong known
        Printing, ///< taken up by the print server and on its way to the printer
        PrinterInTrouble, ///< queued but not printing: the printer is stopped, held or unreachable
    };
    Q_ENUM(Stage)

    /// Every word the job says names what it prints as the matter does, and
    /// the print system shows the job by the matter's title.
    explicit PrintJob(PrintedMatter matter, QObject *parent = nullptr);
    /// Stops following the job; the print server keeps whatever it has.
    ~PrintJob() override;

    /// Finds the default queue and reads its paper.
    void start();
    /// Hands the will, painted for the paper, over to print.
    void send(const QByteArray &pdf);
    /// Nothing is to be printed after all: the job ends without a word.
    void abandon();
    /// Withdraws the will: it is never handed over if it has not been yet;
    /// its job is cancelled if the server has it, or as soon as the server
    /// has it, asking again until the server confirms the job cancelled or
    /// gone, for DefaultQueue::answerTimeout in all from now. The job ends
    /// with Withdrawn; with WithdrawalNotConfirmed if the server never
    /// confirmed, even where it went silent while taking the will; or with
    /// what happened first.
    void withdraw();

    /// The name of the default queue, once the paper is known.
    QString printerName() const;

signals:
    void paperKnown(const QPageLayout &page);
    /// What the job is doing now, with the printer's own words about itself
    /// or this job as the print server has them now, where it gave any; for a
    /// printer in trouble, what the trouble is.
    void progress(PrintJob::Stage stage, const QString &printerMessage);
    void finished(PrintJob::Outcome outcome, const QString &message);

private:
    struct Worker;
    std::shared_ptr<Worker> m_worker;
    QString m_printerName;
};

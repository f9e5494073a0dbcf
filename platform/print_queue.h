#pragma once

#include <QByteArray>
#include <QPageLayout>
#include <QString>

#include <chrono>
#include <memory>

/// The desktop's default print queue, reached for one document over one
/// connection to the print server. Opening it finds the queue, checks that it
/// runs and takes jobs, and reads the paper it prints on with that paper's
/// printable margins; nothing is sent to print until submit. Every way the
/// print system fails raises a Failure that says in the user's words what
/// happened and whether anything was printed; Qt's print support tells none of
/// this.
class DefaultQueue {
public:
    /// How long the print server may stay silent before printing gives up on
    /// it: a server that takes the connection and never answers must not
    /// freeze the program's windows.
    static constexpr std::chrono::seconds answerTimeout{10};

    DefaultQueue();
    ~DefaultQueue();
    DefaultQueue(const DefaultQueue &) = delete;
    DefaultQueue &operator=(const DefaultQueue &) = delete;

    QString name() const;
    /// The queue's default paper, portrait, inside its printable margins.
    QPageLayout pageLayout() const;

    /// Hands the PDF document over as one job with the given title. Returns
    /// only once the print server holds the whole job and has it queued,
    /// printing or printed; a job it holds back or gives up on is a Failure.
    void submit(const QByteArray &pdf, const QString &title);

private:
    struct Session;
    std::unique_ptr<Session> m_session;
};

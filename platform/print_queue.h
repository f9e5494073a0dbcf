#pragma once

#include <QString>

#include <optional>

/// What the print system says of the default queue, asked before a document
/// is sent: Qt's print support does not tell a stopped or rejecting queue from
/// a working one, nor a missing print server from a missing printer.
struct DefaultQueue {
    QString name;
    bool acceptingJobs = true;
    bool stopped = false;
    QString stateMessage; ///< what the print system gives as the reason, if anything
};

/// The default queue, or a Failure that says why there is none usable.
DefaultQueue usableDefaultQueue();

/// The print system's complaint about the last request made on this thread, if
/// it refused it; asked right after a job was handed over.
std::optional<QString> lastPrintSystemRefusal();

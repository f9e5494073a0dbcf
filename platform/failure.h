#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

/// A failure of a desktop or printer service, carrying the text that tells the
/// user what went wrong. Raised by the services and shown in a message box by
/// whoever handles it.
class Failure : public std::exception {
public:
    explicit Failure(QString message)
        : m_message(std::move(message))
        , m_utf8(m_message.toUtf8())
    {
    }

    /// The text describing the failure.
    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

/// A failure after which the will may have been printed all the same: the
/// print server took it whole, or may have, and then could no longer be asked.
class PerhapsPrinted : public Failure {
public:
    explicit PerhapsPrinted(QString message, int job = 0)
        : Failure(std::move(message))
        , m_job(job)
    {
    }

    /// The print server's number for the job that may print, where it gave one.
    int job() const noexcept { return m_job; }

private:
    int m_job = 0;
};

#pragma once

#include "failure.h"

#include <QList>
#include <QString>

/// The default printer, as a print run drives it. Each operation acts on the
/// document being built; the first line printed opens a document. Any operation
/// may raise a Failure whose message tells the user what is wrong.
class PrinterPort {
public:
    virtual ~PrinterPort() = default;

    /// Font family of the lines printed after this call.
    virtual void setFontName(const QString &name) = 0;
    /// Font size, in points, of the lines printed after this call (13.5 occurs).
    virtual void setFontSize(double points) = 0;
    /// Bold on or off for the lines printed after this call.
    virtual void setBold(bool on) = 0;
    /// Italic on or off for the lines printed after this call.
    virtual void setItalic(bool on) = 0;
    /// Prints the text at the left margin and moves down one line. An empty
    /// text prints an empty line. A line too wide for the paper raises
    /// LineTooLong, and one with a character no font can draw raises
    /// UnprintableCharacters, before anything of its document has been sent.
    virtual void printLine(const QString &text) = 0;
    /// Ends the page; the next line starts the next page.
    virtual void newPage() = 0;
    /// Sends the document to the printer; the next line opens a new one.
    virtual void endDocument() = 0;
};

/// A line that would run past the printable area even at the narrowest width
/// the printer port still calls legible. Raised by printLine; nothing of the
/// document has been sent to the printer when it is.
class LineTooLong : public Failure {
public:
    LineTooLong(QString line, qsizetype charactersThatFit)
        : Failure(QStringLiteral("A line of the will is too long to print on this paper: at most "
                                 "%1 characters fit.")
                      .arg(charactersThatFit))
        , m_line(std::move(line))
        , m_charactersThatFit(charactersThatFit)
    {
    }

    /// The line as the printer port was given it.
    const QString &line() const noexcept { return m_line; }
    /// How many characters of the line, from its start, fit across the
    /// printable area at the narrowest legible width.
    qsizetype charactersThatFit() const noexcept { return m_charactersThatFit; }

private:
    QString m_line;
    qsizetype m_charactersThatFit;
};

/// Characters of a line that no font on this computer can draw: they would
/// print as empty boxes. Raised by printLine; nothing of the document has been
/// sent to the printer when it is.
class UnprintableCharacters : public Failure {
public:
    UnprintableCharacters(QString line, QList<qsizetype> positions)
        : Failure(QStringLiteral("A line of the will holds letters no font on this computer can "
                                 "print."))
        , m_line(std::move(line))
        , m_positions(std::move(positions))
    {
    }
    const QString &line() const noexcept { return m_line; }
    /// Where each character stands in the line as it was given, in order.
    const QList<qsizetype> &positions() const noexcept { return m_positions; }

private:
    QString m_line;
    QList<qsizetype> m_positions;
};

/// No installed face sets every character of a will in the same width, so the
/// columns of the will cannot be kept. Raised by printLine, before anything of
/// the document has been sent.
class NoFixedPitchFace : public Failure {
public:
    NoFixedPitchFace()
        : Failure(QStringLiteral(
            "No font on this computer gives every letter the same width, and a will's columns "
            "cannot be kept without one, so the will cannot be printed. Install the Liberation "
            "Mono font (the Debian package fonts-liberation2) and print again."))
    {
    }
};

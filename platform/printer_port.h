#pragma once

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
    /// text prints an empty line.
    virtual void printLine(const QString &text) = 0;
    /// Ends the page; the next line starts the next page.
    virtual void newPage() = 0;
    /// Sends the document to the printer; the next line opens a new one.
    virtual void endDocument() = 0;
};

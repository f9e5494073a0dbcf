#pragma once

#include "desktop_services.h"
#include "printer_port.h"
#include "will_document.h"

/// Where a print run reads its reference font: the hidden box of the
/// data-entry window, whose fixed-pitch font sets every will.
class ReferenceFontSource {
public:
    virtual ~ReferenceFontSource() = default;
    virtual QString referenceFontName() const = 0;
    virtual double referenceFontSize() const = 0;
};

/// One printing of one will document through the printer port. It owns the
/// busy pointer, the font and style switches, page ends, the end of the
/// document, and what happens when the printer fails: the failure is shown and
/// the run returns as a complete run does, so its caller cannot tell the two
/// apart.
class PrintRun {
public:
    static constexpr QStringView failureTitle = u"Unable To Print, Please Check Your Printer";
    static constexpr double headingPoints = 13.5;

    PrintRun(PrinterPort &printer, MousePointer &pointer, MessageBox &messages,
             const ReferenceFontSource &referenceFont);

    void print(const WillDocument &document, const WillParticulars &particulars);

private:
    void printPages(const QList<ComposedPage> &pages);
    void switchStyle(LineStyle from, LineStyle to);

    PrinterPort &m_printer;
    MousePointer &m_pointer;
    MessageBox &m_messages;
    const ReferenceFontSource &m_referenceFont;
};

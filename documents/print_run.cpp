#include "print_run.h"

#include "failure.h"

PrintRun::PrintRun(PrinterPort &printer, MousePointer &pointer, MessageBox &messages,
                   const ReferenceFontSource &referenceFont)
    : m_printer(printer)
    , m_pointer(pointer)
    , m_messages(messages)
    , m_referenceFont(referenceFont)
{
}

void PrintRun::print(const WillDocument &document, const WillParticulars &particulars)
{
    try {
        m_pointer.setPointer(PointerShape::Busy);
        // Bold and italic are left as they are: the first lines of every will
        // are empty, and the title sets both itself.
        m_printer.setFontName(m_referenceFont.referenceFontName());
        m_printer.setFontSize(m_referenceFont.referenceFontSize());
        printPages(compose(document, particulars));
    } catch (const Failure &failure) {
        // Nothing more goes to the printer; what it already has stays there.
        m_messages.show(failure.message(), MessageStyle::OkExclamation, failureTitle.toString());
    }
    m_pointer.setPointer(PointerShape::Default);
}

void PrintRun::printPages(const QList<ComposedPage> &pages)
{
    LineStyle current = LineStyle::Body;
    for (qsizetype page = 0; page < pages.size(); ++page) {
        for (const ComposedLine &line : pages.at(page)) {
            if (line.style != current) {
                switchStyle(current, line.style);
                current = line.style;
            }
            m_printer.printLine(line.text);
        }
        if (page + 1 < pages.size())
            m_printer.newPage();
        else
            m_printer.endDocument();
    }
}

void PrintRun::switchStyle(LineStyle from, LineStyle to)
{
    // Leave the old style first, then enter the new one.
    switch (from) {
    case LineStyle::Heading:
        m_printer.setBold(false);
        m_printer.setItalic(false);
        m_printer.setFontSize(m_referenceFont.referenceFontSize());
        break;
    case LineStyle::Name:
        m_printer.setBold(false);
        break;
    case LineStyle::Body:
        break;
    }
    switch (to) {
    case LineStyle::Heading:
        m_printer.setBold(true);
        m_printer.setItalic(true);
        m_printer.setFontSize(headingPoints);
        break;
    case LineStyle::Name:
        m_printer.setBold(true);
        break;
    case LineStyle::Body:
        break;
    }
}

#include "will_printer.h"

#include "print_run.h"
#include "qt_printer_port.h"
#include "will_documents.h"
#include "will_particulars_model.h"

DefaultPrinterWillPrinter::DefaultPrinterWillPrinter(DesktopServices desktop,
                                                     const WillParticularsModel &particulars)
    : m_desktop(desktop)
    , m_particulars(particulars)
{
}

PrintOutcome DefaultPrinterWillPrinter::printWill(WillType type,
                                                  const ReferenceFontSource &referenceFont,
                                                  MessageBox &messages)
{
    QtPrinterPort printer = QtPrinterPort::forDefaultPrinter();
    return PrintRun(printer, m_desktop.pointer, messages, referenceFont)
        .print(willDocument(type), m_particulars.particulars());
}

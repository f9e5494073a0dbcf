/*
 * Supplies the function with which WillWindows makes a data-entry window for a will type.
 */
#include "will_window_factory.h"

#include "data_entry_window.h"

WillWindows::Factory willWindowFactory(DesktopServices desktop, WillParticularsModel &particulars,
                                       WillPrinter &printer, PaperSource *paper)
{
    // The particulars and the printer are captured by reference and the paper source by pointer,
    // so they must outlive the factory.
    return [desktop, &particulars, &printer, paper](WillType type) -> QWidget * {
        return new DataEntryWindow(catalogueRow(type), particulars, desktop, printer, paper);
    };
}

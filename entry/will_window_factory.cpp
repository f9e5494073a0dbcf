#include "will_window_factory.h"

#include "data_entry_window.h"

WillWindows::Factory willWindowFactory(DesktopServices desktop, WillParticularsModel &particulars,
                                       WillPrinter &printer)
{
    return [desktop, &particulars, &printer](WillType type) -> QWidget * {
        return new DataEntryWindow(catalogueRow(type), particulars, desktop, printer);
    };
}

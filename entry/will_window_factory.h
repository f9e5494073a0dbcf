#pragma once

#include "desktop_services.h"
#include "will_windows.h"

class PaperSource;
class WillParticularsModel;
class WillPrinter;

/// Makes the data-entry window of each will type from its catalogue row, with
/// the view of its will beside it where there is a paper source.
WillWindows::Factory willWindowFactory(DesktopServices desktop, WillParticularsModel &particulars,
                                       WillPrinter &printer, PaperSource *paper = nullptr);

#pragma once

#include "desktop_services.h"
#include "will_windows.h"

class WillParticularsModel;
class WillPrinter;

/// Makes the data-entry window of each will type from its catalogue row.
WillWindows::Factory willWindowFactory(DesktopServices desktop, WillParticularsModel &particulars,
                                       WillPrinter &printer);

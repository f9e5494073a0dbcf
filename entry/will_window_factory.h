#pragma once

#include "desktop_services.h"
#include "will_windows.h"

class WillParticulars;
class WillPrinter;

/// Makes the data-entry window of each will type from its catalogue row.
WillWindows::Factory willWindowFactory(DesktopServices desktop, WillParticulars &particulars,
                                       WillPrinter &printer);

#pragma once

#include "desktop_services.h"
#include "will_windows.h"

class WillParticulars;

/// Makes the data-entry window of each will type.
WillWindows::Factory willWindowFactory(DesktopServices desktop, WillParticulars &particulars);

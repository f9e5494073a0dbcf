#pragma once

#include "desktop_services.h"
#include "print_run.h"
#include "will_type.h"

class WillParticularsModel;

/// Prints the will document of a will type, reading the shared particulars.
/// It tells the user why a will was not printed, in message boxes shown
/// through the messages it is given, and returns how the printing ended.
class WillPrinter {
public:
    virtual ~WillPrinter() = default;
    virtual PrintOutcome printWill(WillType type, const ReferenceFontSource &referenceFont,
                                   MessageBox &messages)
        = 0;
};

/// Each printing is one print run on the desktop's default printer.
class DefaultPrinterWillPrinter final : public WillPrinter {
public:
    DefaultPrinterWillPrinter(DesktopServices desktop, const WillParticularsModel &particulars);
    PrintOutcome printWill(WillType type, const ReferenceFontSource &referenceFont,
                           MessageBox &messages) override;

private:
    DesktopServices m_desktop;
    const WillParticularsModel &m_particulars;
};

#pragma once

#include "desktop_services.h"
#include "will_type.h"

class ReferenceFontSource;
class WillParticularsModel;

/// Prints the will document of a will type, reading the shared particulars.
/// It reports its own printer failures and returns normally in every case, so
/// its caller cannot tell a failed printing from a complete one.
class WillPrinter {
public:
    virtual ~WillPrinter() = default;
    virtual void printWill(WillType type, const ReferenceFontSource &referenceFont) = 0;
};

/// Each printing is one print run on the desktop's default printer.
class DefaultPrinterWillPrinter final : public WillPrinter {
public:
    DefaultPrinterWillPrinter(DesktopServices desktop, const WillParticularsModel &particulars);
    void printWill(WillType type, const ReferenceFontSource &referenceFont) override;

private:
    DesktopServices m_desktop;
    const WillParticularsModel &m_particulars;
};

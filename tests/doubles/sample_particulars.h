#pragma once

#include "will_particulars.h"
#include "will_type.h"

/// Particulars as a user would type them, every box filled.
inline WillParticulars sampleParticulars()
{
    WillParticulars particulars;
    particulars.write(Particular::TestatorName, QStringLiteral("John Albert Smith"));
    particulars.write(Particular::FirstNominee, QStringLiteral("Mary Anne Smith"));
    particulars.write(Particular::AlternateExecutor, QStringLiteral("Peter James Brown"));
    particulars.write(Particular::GuardianName, QStringLiteral("Susan Jane Brown"));
    particulars.write(Particular::SigningDay, QStringLiteral("Twenty First"));
    particulars.write(Particular::SigningMonth, QStringLiteral("May"));
    particulars.write(Particular::SigningYear, QStringLiteral("1996"));
    return particulars;
}

/// The will type's name, for naming table rows.
inline const char *willTypeName(WillType type)
{
    static const char *const names[]
        = {"HusbandSimple",   "WifeSimple",   "HusbandChildren", "WifeChildren",
           "HusbandSiblings", "WifeSiblings", "SingleParents",   "SingleSiblings"};
    return names[static_cast<int>(type)];
}

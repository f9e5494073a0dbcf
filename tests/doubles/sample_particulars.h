/*
 * Supplies test data: a fresh record gets fixed names but a signing date computed at each call, so
 * its contents change from day to day, and a separate table lookup labels will types.
 */
#pragma once

#include "today_in_words.h"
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
    // Read once, so day, month and year belong to the same date even if midnight passes meanwhile.
    const TypedDate date = todayInWords();
    particulars.write(Particular::SigningDay, date.day);
    particulars.write(Particular::SigningMonth, date.month);
    particulars.write(Particular::SigningYear, date.year);
    return particulars;
}

/// The will type's name, for naming table rows.
inline const char *willTypeName(WillType type)
{
    // Indexed by the enumerator's value, so the order must match WillType and values must stay
    // within 0 to 7; 2 gives "HusbandChildren".
    static const char *const names[]
        = {"HusbandSimple",   "WifeSimple",   "HusbandChildren", "WifeChildren",
           "HusbandSiblings", "WifeSiblings", "SingleParents",   "SingleSiblings"};
    return names[static_cast<int>(type)];
}

#pragma once

#include "will_particulars.h"

#include <QString>

/// Something typed that would make a will doubtful on paper, and what Print
/// does about it: refuse the will until it is mended, or ask first.
struct Doubt {
    enum class Kind {
        Refused, ///< nothing is printed until the box is mended
        Asked, ///< Print asks first, with No the default answer
    };
    Kind kind;
    Particular particular; ///< the box to look at
    QString words; ///< a whole sentence in the program's own words
    friend bool operator==(const Doubt &, const Doubt &) = default;
};

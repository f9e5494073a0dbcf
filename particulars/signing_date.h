#pragma once

#include "doubt.h"

#include <QDate>
#include <QList>

/// What Print makes of a signing date as it was typed. Refused: a day that is
/// not a day of the month in words (figures among them), a month that is not
/// a month's name, a year that is not four figures, a day that the month does
/// not have in that year. Asked: a year other than today's, a date before
/// today. Nothing for a box still empty (a blank is refused on its own) or a
/// sound date. Case, spacing and hyphens do not matter.
QList<Doubt> signingDateDoubts(const QString &day, const QString &month, const QString &year,
                               const QDate &today);

/// The day of the month in words as a will prints it, "First" to "Thirty
/// First"; empty outside 1 to 31.
QString dayInWords(int day);

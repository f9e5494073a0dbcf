#pragma once

#include <QDate>
#include <QStringList>

/// What looks wrong with a signing date as it was typed, in sentences for the
/// view of the will: a day that is not a day of the month spelled out, a month
/// that is not the name of a month, a date that is not in the calendar, a year
/// more than a year from today. Nothing when the date is a real one near
/// today, or a box is still empty. The will prints whatever was typed: these
/// are notes, never refusals.
QStringList signingDateNotes(const QString &day, const QString &month, const QString &year,
                             const QDate &today);

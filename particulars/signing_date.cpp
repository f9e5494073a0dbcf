#include "signing_date.h"

#include <QLocale>
#include <QRegularExpression>

#include <array>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

/// Words as the user may have typed them: any case, any spacing, hyphens.
QString folded(const QString &text)
{
    static const QRegularExpression separators(u"[\\s\\-]+"_s);
    return text.toLower().replace(separators, u" "_s).trimmed();
}

int dayOfMonth(const QString &day)
{
    static const std::array ordinals{
        u"first"_s,     u"second"_s,      u"third"_s,      u"fourth"_s,     u"fifth"_s,
        u"sixth"_s,     u"seventh"_s,     u"eighth"_s,     u"ninth"_s,      u"tenth"_s,
        u"eleventh"_s,  u"twelfth"_s,     u"thirteenth"_s, u"fourteenth"_s, u"fifteenth"_s,
        u"sixteenth"_s, u"seventeenth"_s, u"eighteenth"_s, u"nineteenth"_s, u"twentieth"_s};
    const QString word = folded(day);
    for (std::size_t i = 0; i < ordinals.size(); ++i) {
        if (word == ordinals[i])
            return int(i) + 1;
    }
    if (word == u"thirtieth"_s)
        return 30;
    for (const auto &[tens, value] : {std::pair{u"twenty "_s, 20}, std::pair{u"thirty "_s, 30}}) {
        if (!word.startsWith(tens))
            continue;
        const QString unit = word.mid(tens.size());
        for (std::size_t i = 0; i < 9; ++i) {
            if (unit == ordinals[i])
                return value + int(i) + 1;
        }
    }
    return 0;
}

int monthOfYear(const QString &month)
{
    static const std::array names{u"january"_s,   u"february"_s, u"march"_s,    u"april"_s,
                                  u"may"_s,       u"june"_s,     u"july"_s,     u"august"_s,
                                  u"september"_s, u"october"_s,  u"november"_s, u"december"_s};
    const QString word = folded(month);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (word == names[i])
            return int(i) + 1;
    }
    return 0;
}

} // namespace

QStringList signingDateNotes(const QString &day, const QString &month, const QString &year,
                             const QDate &today)
{
    QStringList notes;
    // 0 where a box is empty or says no day or month.
    const int d = day.trimmed().isEmpty() ? 0 : dayOfMonth(day);
    const int m = month.trimmed().isEmpty() ? 0 : monthOfYear(month);
    bool numeric = false;
    const int y = year.trimmed().toInt(&numeric);
    if (!day.trimmed().isEmpty() && d == 0)
        notes << u"\"%1\" is not a day of the month spelled out, such as First or Thirty "
                 u"First."_s.arg(day.trimmed());
    if (!month.trimmed().isEmpty() && m == 0)
        notes << u"\"%1\" is not the name of a month."_s.arg(month.trimmed());
    if (!year.trimmed().isEmpty() && !numeric)
        notes << u"\"%1\" is not a year in figures, such as %2."_s.arg(year.trimmed())
                     .arg(today.year());
    if (numeric && std::abs(y - today.year()) > 1)
        notes << u"The year %1 is %2 years from this year, %3."_s.arg(y)
                     .arg(std::abs(y - today.year()))
                     .arg(today.year());
    // Without a year in figures, a leap year: 29 February may yet be right.
    if (d != 0 && m != 0 && !QDate::isValid(numeric ? y : 2000, m, d)) {
        const QString date = u"%1 %2"_s.arg(d).arg(QLocale(QLocale::English).monthName(m));
        notes << (numeric ? u"There is no %1 %2 in the calendar."_s.arg(date).arg(y)
                          : u"There is no %1 in the calendar."_s.arg(date));
    }
    return notes;
}

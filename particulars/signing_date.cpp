/*
 * Turns the day, month and year as typed into a list of doubts. Day and month become numbers by
 * comparing them with the words for every candidate, so what is accepted and what is suggested
 * come from the same words; 0 stands for empty or unreadable. Refusals for all three boxes are
 * gathered in one pass. Only a complete, real date is then compared with today, so a list never
 * mixes refusals with questions.
 */
#include "signing_date.h"

#include "typed_text.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

// Indexed by day - 1. The first nine also end the compound days, 21 to 29 and 31.
const std::array ordinals{
    u"First"_s,       u"Second"_s,     u"Third"_s,      u"Fourth"_s,     u"Fifth"_s,
    u"Sixth"_s,       u"Seventh"_s,    u"Eighth"_s,     u"Ninth"_s,      u"Tenth"_s,
    u"Eleventh"_s,    u"Twelfth"_s,    u"Thirteenth"_s, u"Fourteenth"_s, u"Fifteenth"_s,
    u"Sixteenth"_s,   u"Seventeenth"_s, u"Eighteenth"_s, u"Nineteenth"_s, u"Twentieth"_s};

// The locale is fixed to English, so the desktop's language changes neither the names accepted nor
// those suggested.
QString monthName(int month) { return QLocale(QLocale::English).monthName(month); }

/// Words as the user may have typed them: any case, any spacing, hyphens.
QString folded(const QString &text)
{
    // Trimming comes last, so a hyphen at either end, by then a space, goes too: " Twenty-FIRST "
    // becomes "twenty first".
    static const QRegularExpression separators(u"[\\s\\-]+"_s);
    return text.toLower().replace(separators, u" "_s).trimmed();
}

/// 1 to 31 for a day of the month in words, else 0.
int dayOfMonth(const QString &day)
{
    const QString word = folded(day);
    for (int d = 1; d <= 31; ++d) {
        if (word == dayInWords(d).toLower())
            return d;
    }
    return 0;
}

/// The day as figures were typed for it, "21", "21st", "3rd": 0 if it is not.
int dayInFigures(const QString &day)
{
    // Spaces are dropped before matching, so "21 st" counts as "21st". The suffix is not checked
    // against the number, and "45" gives 45: the caller tests the range.
    static const QRegularExpression figures(u"^(\\d{1,2})(st|nd|rd|th)?\\.?$"_s);
    const QRegularExpressionMatch match = figures.match(folded(day).remove(u' '));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

int monthOfYear(const QString &month)
{
    const QString word = folded(month);
    for (int m = 1; m <= 12; ++m) {
        if (word == monthName(m).toLower())
            return m;
    }
    return 0;
}

/// Letters to add, drop or change to turn one word into the other.
qsizetype editDistance(const QString &a, const QString &b)
{
    // One row of the edit-distance table is kept: after pass i, row[j] is the distance from the
    // first i letters of a to the first j of b. The diagonal holds the value row[j - 1] had before
    // this pass overwrote it.
    QList<qsizetype> row(b.size() + 1);
    for (qsizetype j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (qsizetype i = 1; i <= a.size(); ++i) {
        qsizetype diagonal = row[0];
        row[0] = i;
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const qsizetype above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1,
                               diagonal + (a.at(i - 1) == b.at(j - 1) ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

/// The month the user most likely meant: one the text begins (an
/// abbreviation such as "Feb" or "Sept") or one a few letters away from it.
int nearestMonth(const QString &month)
{
    const QString word = folded(month).remove(u'.');
    // Three letters are enough to tell all twelve months apart; "ju" would fit both June and July.
    if (word.size() >= 3) {
        for (int m = 1; m <= 12; ++m) {
            if (monthName(m).toLower().startsWith(word))
                return m;
        }
    }
    int nearest = 0;
    // The comparison below is strict, so a distance of up to 2, or a third of the word if that is
    // more, is accepted. On a tie the earlier month stays: "juny" is one letter from June and from
    // July, and gives June. "12" is 3 from May, its closest, and gives 0.
    qsizetype best = std::max<qsizetype>(2, word.size() / 3) + 1;
    for (int m = 1; m <= 12; ++m) {
        const qsizetype distance = editDistance(word, monthName(m).toLower());
        if (distance < best) {
            best = distance;
            nearest = m;
        }
    }
    return nearest;
}

} // namespace

QString dayInWords(int day)
{
    if (day < 1 || day > 31)
        return {};
    if (day <= 20)
        return ordinals.at(std::size_t(day - 1));
    // Thirty has no unit word: 30 % 10 - 1 would be -1, outside the table. For 24 the index below
    // is 3, giving "Twenty Fourth".
    if (day == 30)
        return u"Thirtieth"_s;
    return (day < 30 ? u"Twenty "_s : u"Thirty "_s) + ordinals.at(std::size_t(day % 10 - 1));
}

QList<Doubt> signingDateDoubts(const QString &day, const QString &month, const QString &year,
                               const QDate &today)
{
    using enum Doubt::Kind;
    QList<Doubt> doubts;
    const bool hasDay = !day.trimmed().isEmpty();
    const bool hasMonth = !month.trimmed().isEmpty();
    const bool hasYear = !year.trimmed().isEmpty();
    // An empty box and an unreadable one both give 0; hasDay and hasMonth tell them apart below.
    const int d = hasDay ? dayOfMonth(day) : 0;
    const int m = hasMonth ? monthOfYear(month) : 0;
    static const QRegularExpression fourFigures(u"^\\d{4}$"_s);
    const bool yearSound = fourFigures.match(year.trimmed()).hasMatch();
    const int y = yearSound ? year.trimmed().toInt() : 0;

    if (hasDay && d == 0) {
        const int figures = dayInFigures(day);
        // Both texts go into one arg call, which fills the places together, so a "%2" typed by the
        // user is left as it is. Figures outside 1 to 31, such as "32", get the general sentence,
        // as no day in words can be offered.
        doubts.append(
            {Refused, Particular::SigningDay,
             figures >= 1 && figures <= 31
                 ? u"The day of the month is in figures, %1: write the day in words, as %2."_s
                       .arg(quoted(day.trimmed()), dayInWords(figures))
                 : u"%1 is not a day of the month: write the day in words, as First or "
                   u"Twenty First."_s.arg(quoted(day.trimmed()))});
    }
    if (hasMonth && m == 0) {
        const int meant = nearestMonth(month);
        doubts.append({Refused, Particular::SigningMonth,
                       meant != 0
                           ? u"%1 is not the name of a month: did you mean %2?"_s.arg(
                                 quoted(month.trimmed()), monthName(meant))
                           : u"%1 is not the name of a month: write the month's name in "
                             u"full, as %2."_s.arg(quoted(month.trimmed()),
                                                   monthName(today.month()))});
    }
    if (hasYear && !yearSound)
        doubts.append({Refused, Particular::SigningYear,
                       u"%1 is not a year in four figures: write the year as %2."_s.arg(
                           quoted(year.trimmed()), QString::number(today.year()))});
    // Without a sound year, a leap year: 29 February may yet be right.
    if (d != 0 && m != 0 && !QDate::isValid(yearSound ? y : 2000, m, d)) {
        // Thirtieth February is refused even with the year still empty; Twenty Ninth February only
        // once a year such as 2023 rules it out.
        const QString date = yearSound ? u"%1 %2 %3"_s.arg(dayInWords(d), monthName(m)).arg(y)
                                       : u"%1 %2"_s.arg(dayInWords(d), monthName(m));
        doubts.append({Refused, Particular::SigningDay,
                       u"There is no %1: check the day and the month."_s.arg(date)});
    }
    // An incomplete date ends here, with no doubt about the boxes still empty.
    if (!doubts.isEmpty() || d == 0 || m == 0 || !yearSound)
        return doubts;

    // A real date: a will carries the day it is signed, so another year, or
    // a day gone by, is asked about.
    const QString ask = u" A will carries the day it is signed. Print it with that date?"_s;
    // At most one question is asked: a date in another year, earlier or later, raises only the
    // year. Today and later days of this year raise none.
    if (y != today.year())
        doubts.append({Asked, Particular::SigningYear, u"This will is dated %1."_s.arg(y) + ask});
    else if (QDate(y, m, d) < today)
        doubts.append({Asked, Particular::SigningDay,
                       u"This will is dated %1 %2 %3, a day already past."_s.arg(
                           dayInWords(d), monthName(m))
                               .arg(y)
                           + ask});
    return doubts;
}

#include "will_doubts.h"

#include "signing_date.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

/// A name as it is compared with another: case and spacing set aside.
QString folded(const QString &name) { return name.simplified().toCaseFolded(); }

/// What people type where they have no one to name. Compared with spaces
/// removed, so "no one", "No One" and "n / a" all count.
bool isPlaceholder(const QString &name)
{
    static const QSet<QString> placeholders{u"none"_s,    u"n/a"_s,  u"na"_s, u"nobody"_s,
                                            u"noone"_s,   u"-"_s,    u"?"_s,  u"tbd"_s,
                                            u"unknown"_s, u"same"_s, u"xxx"_s};
    QString bare = folded(name);
    bare.remove(u' ');
    if (placeholders.contains(bare))
        return true;
    // Dashes, question marks and the like alone name no one either.
    return std::none_of(bare.cbegin(), bare.cend(), [](QChar c) { return c.isLetter(); });
}

QString capitalised(QString words)
{
    if (!words.isEmpty())
        words[0] = words[0].toUpper();
    return words;
}

} // namespace

QList<Doubt> willDoubts(const WillDocument &document, const WillParticulars &particulars,
                        const QDate &today)
{
    using enum Doubt::Kind;
    QList<Doubt> doubts;
    const QList<Particular> printed = printedParticulars(document);
    const auto prints = [&](Particular particular) {
        return printed.contains(particular) && !particulars[particular].trimmed().isEmpty();
    };
    const auto words = [&](Particular particular) { return particularWords(document, particular); };

    for (const Particular person : {Particular::TestatorName, Particular::FirstNominee,
                                    Particular::AlternateExecutor, Particular::GuardianName}) {
        if (!prints(person))
            continue;
        const QString &name = particulars[person];
        if (isPlaceholder(name)) {
            doubts.append(
                {Refused, person,
                 u"%1 is \"%2\", not a person. This will needs a person there: if there is no "
                 u"one to name, this will does not fit; choose another will or see a lawyer."_s.arg(
                     capitalised(words(person)), name.simplified())});
            continue;
        }
        if (person != Particular::TestatorName && prints(Particular::TestatorName)
            && folded(name) == folded(particulars[Particular::TestatorName])) {
            doubts.append({Refused, person,
                           u"%1 is the name of the person the will is for: name another "
                           u"person there."_s.arg(capitalised(words(person)))});
            continue;
        }
        if (person == Particular::AlternateExecutor && prints(Particular::FirstNominee)
            && folded(name) == folded(particulars[Particular::FirstNominee])) {
            doubts.append({Refused, person,
                           u"The alternate executor is the same person as %1: the alternate "
                           u"acts only if the first cannot, so name another person."_s.arg(
                               document.nominee)});
            continue;
        }
        // The guardian is appointed for when the spouse has not survived:
        // the spouse named there would appoint no one.
        if (person == Particular::GuardianName && prints(Particular::FirstNominee)
            && folded(name) == folded(particulars[Particular::FirstNominee])) {
            doubts.append(
                {Refused, person,
                 u"The guardian is the same person as %1: the guardian is appointed "
                 u"only if %1 does not survive the person the will is for, so name another "
                 u"person."_s.arg(document.nominee)});
        }
    }
    if (prints(Particular::SigningDay) || prints(Particular::SigningMonth)
        || prints(Particular::SigningYear))
        doubts.append(signingDateDoubts(particulars[Particular::SigningDay],
                                        particulars[Particular::SigningMonth],
                                        particulars[Particular::SigningYear], today));
    return doubts;
}

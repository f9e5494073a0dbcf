#include "will_doubts.h"

#include "signing_date.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

/// A name as it is compared with another: case and spacing set aside.
QString folded(const QString &name) { return name.simplified().toCaseFolded(); }

/// A name as the person who reads it sees it: its letters in any script,
/// inside the basic plane or beyond it, and the words they make.
struct NameReading {
    int letters = 0;
    QStringList words; ///< case folded; whatever is not a letter or mark parts them
    bool lostInConversion = false; ///< holds the replacement character U+FFFD
    bool overloadedLetter = false; ///< a letter carries more than three marks
};

NameReading reading(const QString &name)
{
    NameReading read;
    QString word;
    int marks = 0; // on the letter just read
    for (const char32_t c : QStringView(name).toUcs4()) {
        if (c == 0xFFFD)
            read.lostInConversion = true;
        if (QChar::isLetter(c)) {
            ++read.letters;
            marks = 0;
            word += QString::fromUcs4(&c, 1);
        } else if (QChar::isMark(c)) {
            if (++marks > 3)
                read.overloadedLetter = true;
            word += QString::fromUcs4(&c, 1);
        } else if (!word.isEmpty()) {
            read.words << word.toCaseFolded();
            word.clear();
        }
    }
    if (!word.isEmpty())
        read.words << word.toCaseFolded();
    return read;
}

/// What people type where they have no one to name, word by word: case,
/// spacing and punctuation set aside, so "N/A", "n.a." and "Same as above."
/// all count, while "Na", which is a surname, does not.
bool namesNoOne(const QStringList &words)
{
    static const QList<QStringList> placeholders{
        {u"none"_s},           {u"n"_s, u"a"_s},
        {u"nil"_s},            {u"nobody"_s},
        {u"no"_s, u"one"_s},   {u"noone"_s},
        {u"same"_s},           {u"same"_s, u"as"_s, u"above"_s},
        {u"see"_s, u"above"_s}, {u"to"_s, u"be"_s, u"decided"_s},
        {u"tbd"_s},            {u"t"_s, u"b"_s, u"d"_s},
        {u"unknown"_s},        {u"xxx"_s},
    };
    return placeholders.contains(words);
}

/// Whether, with no one to name in this box, another of the program's wills
/// could still serve: a married person with no spouse to name makes a single
/// person's will, and the simple wills name no alternate executor and no
/// guardian. Every will needs the person it is for, and a single person's
/// wills all need an executor and an alternate.
bool anotherWillMayServe(const WillDocument &document, Particular particular)
{
    switch (particular) {
    case Particular::FirstNominee:
    case Particular::AlternateExecutor:
        return document.married;
    case Particular::GuardianName:
        return true;
    default:
        return false;
    }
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
        const QString box = capitalised(words(person));
        const NameReading read = reading(name);
        if (read.lostInConversion) {
            doubts.append({Refused, person,
                           u"%1 holds the sign \uFFFD where letters were lost when the name "
                           u"was copied or converted: type the name again as it is written."_s
                               .arg(box)});
            continue;
        }
        if (read.overloadedLetter) {
            doubts.append({Refused, person,
                           u"%1 holds a letter carrying more than three accents or marks, "
                           u"which no one could read on paper: type the name again as it is "
                           u"written."_s.arg(box)});
            continue;
        }
        if (read.letters < 2 || namesNoOne(read.words)) {
            const QString remedy = person == Particular::TestatorName
                ? u"type the full name of the person the will is for."_s
                : anotherWillMayServe(document, person)
                ? u"this will needs a person there: if there is no one to name, this will does "
                  u"not fit; choose another will or see a lawyer."_s
                : u"this will needs a person there: if there is no one to name, see a lawyer."_s;
            doubts.append({Refused, person,
                           u"%1 is %2, not a person. %3"_s.arg(box, quoted(name.simplified()),
                                                               capitalised(remedy))});
            continue;
        }
        if (person != Particular::TestatorName && prints(Particular::TestatorName)
            && folded(name) == folded(particulars[Particular::TestatorName])) {
            doubts.append({Refused, person,
                           u"%1 is the name of the person the will is for: name another "
                           u"person there."_s.arg(box)});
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
            continue;
        }
        if (read.letters == 2)
            doubts.append({Asked, person,
                           u"%1 is %2, only two letters. A will names each person by the "
                           u"full name. Print it with that name?"_s.arg(
                               box, quoted(name.simplified()))});
    }
    if (prints(Particular::SigningDay) || prints(Particular::SigningMonth)
        || prints(Particular::SigningYear))
        doubts.append(signingDateDoubts(particulars[Particular::SigningDay],
                                        particulars[Particular::SigningMonth],
                                        particulars[Particular::SigningYear], today));
    return doubts;
}

/*
 * Turns a will held as data into text for the printer and answers questions about the particulars
 * it prints. Composition walks pages, lines and pieces in order, so the result has the same pages
 * and lines as the document. The questions build on one another: the blank particulars are
 * filtered from the printed ones, and a box's name is cut from the particular's words. Nothing is
 * kept between calls, but the first nominee's wording comes from document.nominee, which must be
 * set by then.
 */
#include "will_document.h"

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

QList<ComposedPage> compose(const WillDocument &document, const WillParticulars &particulars)
{
    QList<ComposedPage> pages;
    pages.reserve(document.pages.size());
    for (const WillPage &page : document.pages) {
        ComposedPage composed;
        composed.reserve(page.size());
        for (const WillLine &line : page) {
            ComposedLine out{{}, line.style, {}};
            for (const LinePiece &piece : line.pieces) {
                if (!piece.particular) {
                    out.text += piece.text;
                    continue;
                }
                const QString text = isolated(particulars[*piece.particular]);
                // The start is the length of the text so far, so the span must be recorded before
                // the append. The length is that of the isolated text, not of the raw entry: after
                // 10 characters of fixed text, a 6-character result gives start 10, length 6.
                out.particulars.append({*piece.particular, out.text.size(), text.size()});
                out.text += text;
            }
            composed.append(out);
        }
        pages.append(composed);
    }
    return pages;
}

QList<Particular> printedParticulars(const WillDocument &document)
{
    // One flag per particular: a name printed on several pages still sets one flag, and reading
    // the flags by index gives the enum's order, not the order of appearance.
    std::array<bool, particularCount> printed{};
    for (const WillPage &page : document.pages) {
        for (const WillLine &line : page) {
            for (const LinePiece &piece : line.pieces) {
                if (piece.particular)
                    printed[static_cast<std::size_t>(*piece.particular)] = true;
            }
        }
    }
    QList<Particular> particulars;
    for (std::size_t i = 0; i < particularCount; ++i) {
        if (printed[i])
            particulars.append(Particular(i));
    }
    return particulars;
}

QList<Particular> blankParticulars(const WillDocument &document, const WillParticulars &particulars)
{
    QList<Particular> blanks;
    for (const Particular particular : printedParticulars(document)) {
        if (particulars[particular].trimmed().isEmpty())
            blanks.append(particular);
    }
    return blanks;
}

QString particularWords(const WillDocument &document, Particular particular)
{
    switch (particular) {
    case Particular::TestatorName:
        return u"the name of the person the will is for"_s;
    case Particular::FirstNominee:
        return u"the name of "_s + document.nominee;
    case Particular::AlternateExecutor:
        return u"the name of the alternate executor"_s;
    case Particular::GuardianName:
        return u"the name of the guardian"_s;
    case Particular::SigningDay:
        return u"the day of the month"_s;
    case Particular::SigningMonth:
        return u"the month"_s;
    case Particular::SigningYear:
        return u"the year"_s;
    }
    return {};
}

QString boxName(const WillDocument &document, Particular particular)
{
    QString words = particularWords(document, particular);
    // Both prefixes are tried in turn, the longer first: "the name of the alternate executor"
    // loses both and becomes "Alternate executor". With "the " first, "the name of " would no
    // longer match.
    for (const QString &prefix : {u"the name of "_s, u"the "_s}) {
        if (words.startsWith(prefix))
            words.remove(0, prefix.size());
    }
    // front() needs a non-empty string.
    return words.isEmpty() ? words : words.front().toUpper() + words.mid(1);
}

bool isPersonName(Particular particular)
{
    switch (particular) {
    case Particular::TestatorName:
    case Particular::FirstNominee:
    case Particular::AlternateExecutor:
    case Particular::GuardianName:
        return true;
    case Particular::SigningDay:
    case Particular::SigningMonth:
    case Particular::SigningYear:
        return false;
    }
    return false;
}

#include "simple_wills.h"

#include "common_blocks.h"

#include <cassert>

using namespace Qt::StringLiterals;

namespace {

/// The words in which the husband's and the wife's simple wills differ.
struct SpouseWords {
    QString spousePhrase; ///< ends the first line of clause 2
    QString giftEnding; ///< ends clause 3
};

SpouseWords spouseWords(WillType type)
{
    assert(type == WillType::HusbandSimple || type == WillType::WifeSimple);
    if (type == WillType::WifeSimple)
        return {u"my Husband,"_s, u", to my Husband for his own use absolutely."_s};
    return {u"my wife,"_s, u", to my wife for her own use absolutely."_s};
}

/// Clause 3: everything to the spouse outright, four lines.
QList<WillLine> DispositionClause(const SpouseWords &words)
{
    return {
        clauseLine(3, u"I GIVE, DEVISE, AND BEQUEATH all my property"_s),
        bodyLine(u"of every nature and kind, wherever situated, including"_s),
        bodyLine(u"all property over which I may have a general power of"_s),
        bodyLine(u"appointment"_s + words.giftEnding),
    };
}

} // namespace

WillDocument simpleWill(WillType type)
{
    const SpouseWords words = spouseWords(type);
    WillPage page = HeadingBlock();
    page += RevocationClause();
    page += ExecutorClause(ExecutorForm::FiveLines, words.spousePhrase);
    page += DispositionClause(words);
    page += spacerLine();
    page += ClosingSequence(1);
    return {{page}, {}};
}

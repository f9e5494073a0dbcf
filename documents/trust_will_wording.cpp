/*
 * Supplies the wording of the trust wills' own clauses as lists of ready-to-print lines. Most of
 * the text is constant; the married wills' residue and guardian clauses splice in the spouse words
 * their caller passes. Nothing is stored between calls, but the clause numbers and sub-clause
 * letters are typed into the text, so the lists must be joined in the order 3, a) to e), the
 * residue sub-clauses, then 4 onward. Nothing here wraps or measures a line, so a longer word
 * simply makes a longer line.
 */
#include "trust_will_wording.h"

using namespace Qt::StringLiterals;

// Each line below is one printed line. The page plans of the trust wills count
// on these line counts, so a change of wording must keep every clause to the
// same number of lines, and every line within column 70.

namespace {

// Has the same width as MarginPad in common_blocks.h, which this file does not include, so the two
// must change together or these clauses will no longer align with the shared ones. It is
// initialized at run time, so another source file's static initializers must not call the
// functions below: this string might not exist yet.
const QString margin(14, u' '); ///< before every line: text from column 15
// The label and its gap take 8 characters, so the text after it starts in column 30. That leaves
// 49 characters, label included, before column 70, against 56 on a line that starts at the margin.
const QString subClauseIndent(21, u' '); ///< before the labels a) to d): label in column 22

} // namespace

namespace TrustWording {

// Ends in a colon because clause 3 runs on as a single sentence through the lettered sub-clauses.
// Each of those ends in a semicolon, and the full stop comes only with the last residue
// sub-clause, so adding or moving one means checking its closing punctuation.
QStringList dispositionOpening()
{
    return {
        margin + u"3.     I GIVE, DEVISE, AND BEQUEATH all my property of"_s,
        margin + u"every nature and kind, wherever situated, including"_s,
        margin + u"all property over which I may have a general power of"_s,
        margin + u"appointment, to my Trustee upon the following"_s,
        margin + u"trusts, namely:"_s,
    };
}

// Only the labelled line takes the deeper indent; the continuation lines fall back to the margin,
// so they may be longer than the first.
QStringList trustPowerA()
{
    return {
        subClauseIndent + u"a)      To use his or her discretion in the"_s,
        margin + u"realization of my estate, with power to sell, call"_s,
        margin + u"in and convert into money any part of my estate not"_s,
        margin + u"consisting of money, at such time or times, in such"_s,
        margin + u"manner and upon such terms, and either for cash or"_s,
        margin + u"on credit or partly for cash and partly on credit,"_s,
        margin + u"as my Trustee may in his or her absolute discretion"_s,
        margin + u"decide, or to postpone the conversion of any part"_s,
        margin + u"of my estate into money for such length of time as"_s,
        margin + u"my Trustee may think best; and, further, to retain,"_s,
        margin + u"in his or her absolute discretion, any investment"_s,
        margin + u"or asset in the form in which it exists at the time"_s,
        margin + u"of my death, without being liable for any loss, and"_s,
        margin + u"any investment or asset so retained shall be deemed"_s,
        margin + u"to be an authorized investment for all purposes of"_s,
        margin + u"this my Will;"_s,
    };
}

// The tax law is named only in general terms, "as in force from time to time", so the text does
// not depend on the title of a particular statute.
QStringList trustPowerB()
{
    return {
        subClauseIndent + u"b)      To use his or her discretion in making"_s,
        margin + u"every election that my Trustee, in his or her"_s,
        margin + u"absolute discretion, considers to be in the best"_s,
        margin + u"interests of my estate as a whole, and in particular"_s,
        margin + u"in making any election that may be required under"_s,
        margin + u"the provisions of the income tax legislation as in"_s,
        margin + u"force from time to time;"_s,
    };
}

// The line that fixes the value is the tightest here: 14 spaces and 55 characters end it in column
// 69, so one more word there means rewrapping the lines after it within the same 14.
QStringList trustPowerC()
{
    return {
        subClauseIndent + u"c)      To make any division of my estate,"_s,
        margin + u"or to set aside or pay any share or interest in"_s,
        margin + u"it, either wholly or in part, in the assets forming"_s,
        margin + u"my estate at the time of my death or at the time"_s,
        margin + u"of such division, setting aside or payment, as the"_s,
        margin + u"case may be; and for that purpose my Trustee"_s,
        margin + u"shall fix, in his or her absolute discretion, the value"_s,
        margin + u"of my estate or of any part of it, and his or her"_s,
        margin + u"decision shall be binding upon all persons"_s,
        margin + u"concerned; and in making any such valuation my"_s,
        margin + u"Trustee shall keep an even hand and shall take"_s,
        margin + u"into account not only the fair market value of any"_s,
        margin + u"capital property but also the adjusted cost base"_s,
        margin + u"of that property;"_s,
    };
}

// "That distribution" in the closing lines refers back to "any such distribution", so the
// indemnities are asked only of those who receive the payment in question.
QStringList trustPowerD()
{
    return {
        subClauseIndent + u"d)      To make a distribution of assets"_s,
        margin + u"under this my Will at such time as my Trustee,"_s,
        margin + u"in his or her judgment, considers that no further"_s,
        margin + u"liability for taxes remains, even though no"_s,
        margin + u"tax clearance certificate has been obtained,"_s,
        margin + u"and, as a condition of making any such"_s,
        margin + u"distribution, to require signed indemnities"_s,
        margin + u"from the beneficiaries who receive that"_s,
        margin + u"distribution;"_s,
    };
}

// Its label stands at the margin in column 15, not in column 22 like a) to d), and the residue
// sub-clauses that follow do the same. It comes before them because the residue is what remains
// once these debts and taxes are paid.
QStringList trustPowerE()
{
    return {
        margin + u"e)      To pay my just debts, funeral, and"_s,
        margin + u"testamentary expenses, and all estate,"_s,
        margin + u"legacy, succession and inheritance taxes and"_s,
        margin + u"duties, whether imposed by or under the law"_s,
        margin + u"of this or of any foreign jurisdiction, that"_s,
        margin + u"may be payable in respect of any property"_s,
        margin + u"that passes, or is deemed to pass, on my"_s,
        margin + u"death, in respect of any insurance on my"_s,
        margin + u"life, or in respect of any gift or benefit"_s,
        margin + u"given in my lifetime, by survivorship, by"_s,
        margin + u"this my Will or by any codicil to it,"_s,
        margin + u"whether the interests so passing fall into"_s,
        margin + u"possession at my death or at any later time;"_s,
        margin + u"and my Trustee may commute or prepay any"_s,
        margin + u"such taxes and duties;"_s,
    };
}

// The first and third lines fill the width exactly: 14 spaces and 56 characters reach column 70.
// The backslashes before the quotation marks are not printed and do not count towards the width.
QStringList interpretationClause()
{
    return {
        margin + u"4.     I DECLARE that in this my Will, where the context"_s,
        margin + u"allows, the words \"Trustee\" and \"trustees\", and every"_s,
        margin + u"reference to them, mean and include whoever for the time"_s,
        margin + u"being is executor, executrix, executors, trustee or"_s,
        margin + u"trustees of this my Will, whether first appointed, added"_s,
        margin + u"or substituted, and my Will is to be read accordingly."_s,
    };
}

// An alternative to childrensSharesClause, not a companion: both are numbered 5. It covers any
// minor, whereas minorsClauseChildren leaves out the testator's own children.
QStringList minorsClauseGeneral()
{
    return {
        margin + u"5.     If any person shall become entitled to any share"_s,
        margin + u"in my estate before attaining the age of majority,"_s,
        margin + u"that share shall be paid to the parent or parents,"_s,
        margin + u"trustee or guardian of that person, as the case may"_s,
        margin + u"be, to be held in trust for that person, and the"_s,
        margin + u"signed receipt of the person to whom it is paid"_s,
        margin + u"shall be a sufficient discharge to my Trustee in"_s,
        margin + u"respect of that share."_s,
    };
}

namespace {

/// Sub-clause f) to the spouse, and g) giving the spouse's share on if the
/// spouse does not survive the testator, by the same test as the guardian's
/// clause: dying first, or together; its last two lines say to whom.
QStringList residueToSpouseThen(const MarriedWords &words, const QString &to, const QString &whoAre)
{
    // The words go in exactly as given, with no change of case. With "wife", "her" and "my wife's
    // share", the second line reads "estate to my wife for her own use absolutely;" and the fourth
    // "survive me, my wife's share shall be paid or". The two closing lines get only the margin
    // added, so they must come without leading spaces and hold at most 56 characters.
    return {
        margin + u"f)      To pay or transfer the residue of my"_s,
        margin + u"estate to my "_s + words.noun + u" for "_s + words.possessive
            + u" own use absolutely;"_s,
        margin + u"g)      provided that if my "_s + words.noun + u" should not"_s,
        margin + u"survive me, "_s + words.share + u" shall be paid or"_s,
        margin + to,
        margin + whoAre,
    };
}

} // namespace

// The gift over reaches only children alive at the testator's death: if two of three are alive
// then, each takes half.
QStringList residueToSpouseThenChildren(const MarriedWords &words)
{
    return residueToSpouseThen(words, u"transferred in equal portions to such of my children"_s,
                               u"as are alive at my death, for their own use absolutely."_s);
}

// The first of the two lines passed on is exactly 56 characters and ends in column 70, so it has
// no room for another letter.
QStringList residueToSpouseThenSiblings(const MarriedWords &words)
{
    return residueToSpouseThen(words, u"transferred in equal portions to my sisters and brothers"_s,
                               u"alive at my death, for their own use absolutely."_s);
}

// The later of the two ages decides: where majority comes at 19 the share is held until 19, and
// where it comes at 16, until 18. Meanwhile the Trustee may spend capital as well as income on the
// child, so only the balance is handed over.
QStringList childrensSharesClause()
{
    return {
        margin + u"5.     If any of my children should become entitled to"_s,
        margin + u"any share in my estate before attaining the age of"_s,
        margin + u"18 years, or the age of majority if that is later, that"_s,
        margin + u"share shall not be paid to that child but shall be held"_s,
        margin + u"by my Trustee, who shall keep it invested and shall use"_s,
        margin + u"so much of its income and capital as my Trustee, in his"_s,
        margin + u"or her absolute but reasonable discretion, thinks"_s,
        margin + u"advisable for the benefit and education of that child"_s,
        margin + u"until he or she attains that age, and shall then pay the"_s,
        margin + u"balance to that child for his or her own use absolutely."_s,
    };
}

// Leaves out the testator's own children because clause 5 has the Trustee hold their shares;
// without the exception, this clause would send the same shares to a parent or guardian. The added
// words make it one line longer than minorsClauseGeneral.
QStringList minorsClauseChildren()
{
    return {
        margin + u"6.     If any person, other than my own children, shall"_s,
        margin + u"become entitled to any share in my estate before"_s,
        margin + u"attaining the age of majority, that share shall"_s,
        margin + u"be paid to the parent or parents, trustee or"_s,
        margin + u"guardian of that person, as the case may be, to"_s,
        margin + u"be held in trust for that person, and the signed"_s,
        margin + u"receipt of the person to whom it is paid shall be"_s,
        margin + u"a sufficient discharge to my Trustee in respect"_s,
        margin + u"of that share."_s,
    };
}

// The noun may have at most 7 letters: with "Husband" the first line is 14 + 46 + 7 + 3 = 70
// columns wide. The text stops at a comma, so the name must follow to complete the sentence.
QStringList guardianClause(const QString &spouseNoun)
{
    // The guardian's name follows on its own line, after a spacer line.
    return {
        margin + u"7.     It is my wish and instructions that my "_s + spouseNoun + u" be"_s,
        margin + u"the guardian of my children, and if my "_s + spouseNoun + u" should"_s,
        margin + u"not survive me, then I NOMINATE, CONSTITUTE AND"_s,
        margin + u"APPOINT as guardian of my children,"_s,
    };
}

// The three sub-clauses cover both parents alive, one dead and both dead. With one dead, the other
// receives both halves; with both dead, the halves are joined again and shared equally among the
// brothers and sisters.
QStringList residueToParents()
{
    return {
        margin + u"f)      To divide the residue of my estate into two"_s,
        margin + u"equal parts and to pay or transfer one part to each of"_s,
        margin + u"my parents, for their own use absolutely;"_s,
        margin + u"g)      provided that if one of my parents should die"_s,
        margin + u"before me, the part of that parent shall be paid or"_s,
        margin + u"transferred to my other parent who is alive at my"_s,
        margin + u"death, for his or her own use absolutely;"_s,
        margin + u"h)      provided that if both my parents should die"_s,
        margin + u"before me, their two parts, taken together as one,"_s,
        margin + u"shall be paid or transferred in equal portions to my"_s,
        margin + u"brothers and sisters, for their own use absolutely."_s,
    };
}

// The number of parts is fixed at the date of signing, not at death: with three brothers and
// sisters on that date there are three parts, even if one of them dies before the testator.
QStringList residueToSiblingsF()
{
    return {
        margin + u"f)      To divide the residue of my estate into as many"_s,
        margin + u"equal parts as I have brothers and sisters at the date"_s,
        margin + u"on which I sign this my Will, and to pay or transfer"_s,
        margin + u"one such part to each of those brothers and sisters,"_s,
        margin + u"for their own use absolutely;"_s,
    };
}

// Depends on sub-clause f), whose brothers and sisters it calls "above stated". If one of three
// has died leaving two children alive at the testator's death, each child takes half of that
// third, a sixth of the residue.
QStringList residueToSiblingsG()
{
    return {
        margin + u"g)      If any of my above stated brothers and sisters"_s,
        margin + u"should die before me, the part of that brother or"_s,
        margin + u"sister shall be divided into as many equal shares as"_s,
        margin + u"there are children of that brother or sister alive at"_s,
        margin + u"the time of my death, and one such share shall be paid"_s,
        margin + u"or transferred to each of those children, for their own"_s,
        margin + u"use absolutely."_s,
    };
}

} // namespace TrustWording

#include "trust_wills.h"

#include "common_blocks.h"
#include "trust_will_wording.h"

#include <QRegularExpression>

#include <cassert>

using namespace Qt::StringLiterals;

namespace {

/// Whole printed lines of a clause as will lines; a numbered clause's first
/// line is a clause line.
QList<WillLine> linesOf(const QStringList &texts)
{
    static const QRegularExpression clauseNumber(u"^ {14}[1-7]\\. {5}\\S"_s);
    QList<WillLine> lines;
    for (const QString &text : texts) {
        const LineKind kind
            = clauseNumber.match(text).hasMatch() ? LineKind::Clause : LineKind::Body;
        lines.append({kind, LineStyle::Body, {{text, {}}}});
    }
    return lines;
}

QList<WillLine> spacers(int count) { return QList<WillLine>(count, spacerLine()); }

/// Clause 7 of the children wills: four lines, then the guardian's name in its
/// bold span between two body-style spacer lines (the second is the closing
/// clauses' last line).
QList<WillLine> GuardianClause(const QString &spouseNoun)
{
    QList<WillLine> lines = linesOf(TrustWording::guardianClause(spouseNoun));
    lines += spacerLine();
    lines += nameLine(Particular::GuardianName);
    return lines;
}

QList<WillLine> childrenClosingClauses(const QString &spouseNoun)
{
    QList<WillLine> lines = spacers(1);
    lines += linesOf(TrustWording::childrensSharesClause());
    lines += spacerLine();
    lines += linesOf(TrustWording::minorsClauseChildren());
    lines += spacerLine();
    lines += GuardianClause(spouseNoun);
    lines += spacerLine();
    return lines;
}

/// The general minors clause as clause 5, three spacer lines after it, and as
/// many before it as the plan sets.
QList<WillLine> generalClosingClauses(int spacersBefore)
{
    QList<WillLine> lines = spacers(spacersBefore);
    lines += linesOf(TrustWording::minorsClauseGeneral());
    lines += spacers(3);
    return lines;
}

TrustWillPlan marriedPlan(WillType type)
{
    // clang-format off
    // will type                    spouse phrase     pronoun  noun        possessive  share given on
    struct Row { WillType type; QString phrase; QString pronoun; MarriedWords words; bool children; };
    static const Row rows[] = {
        {WillType::HusbandChildren, u"my wife,"_s,    u"she"_s, {u"wife"_s,    u"her"_s, u"my wife's share"_s},    true},
        {WillType::WifeChildren,    u"my Husband,"_s, u"he"_s,  {u"Husband"_s, u"His"_s, u"my Husband's share"_s}, true},
        {WillType::HusbandSiblings, u"my wife,"_s,    u"she"_s, {u"wife"_s,    u"her"_s, u"that share"_s},         false},
        {WillType::WifeSiblings,    u"my husband,"_s, u"he"_s,  {u"husband"_s, u"his"_s, u"that share"_s},         false},
    };
    // clang-format on
    for (const Row &row : rows) {
        if (row.type != type)
            continue;
        if (row.children) {
            return {row.phrase, row.pronoun,
                    linesOf(TrustWording::residueToSpouseThenChildren(row.words)),
                    childrenClosingClauses(row.words.noun), PagePlan{16, 2, 3}};
        }
        return {row.phrase, row.pronoun,
                linesOf(TrustWording::residueToSpouseThenSiblings(row.words)),
                generalClosingClauses(0), PagePlan{13, 5, 4}};
    }
    assert(false && "not a married person's trust will");
    return {};
}

} // namespace

TrustWillPlan trustWillPlan(WillType type)
{
    // A single person's executor may be a man or a woman: the clause that
    // names the alternate speaks of the office, not of a pronoun.
    static const QString singleNominee = u"my Executor"_s;
    switch (type) {
    case WillType::SingleParents:
        return {{},
                singleNominee,
                linesOf(TrustWording::residueToParents()),
                generalClosingClauses(1),
                PagePlan{16, 2, 3}};
    case WillType::SingleSiblings: {
        QList<WillLine> residue = linesOf(TrustWording::residueToSiblingsF());
        residue += spacerLine();
        residue += linesOf(TrustWording::residueToSiblingsG());
        return {{}, singleNominee, residue, generalClosingClauses(1), PagePlan{17, 1, 1}};
    }
    default:
        return marriedPlan(type);
    }
}

WillDocument TrustWillBody(const TrustWillPlan &plan)
{
    const QList<WillLine> powerC = linesOf(TrustWording::trustPowerC());

    WillPage page1 = HeadingBlock();
    page1 += RevocationClause();
    page1 += ExecutorClause(ExecutorForm::ElevenLines, plan.SpousePhrase, plan.NomineePronoun);
    page1 += linesOf(TrustWording::dispositionOpening());
    page1 += linesOf(TrustWording::trustPowerA());
    page1 += linesOf(TrustWording::trustPowerB());
    page1 += powerC.mid(0, 3);
    page1 += spacers(2);
    page1 += PageFooter(1, 3);

    WillPage page2 = spacers(3);
    page2 += powerC.mid(3);
    page2 += linesOf(TrustWording::trustPowerD());
    page2 += linesOf(TrustWording::trustPowerE());

    // From page 2 line 39 the flow runs on to the end, broken once by the
    // plan's page turn.
    QList<WillLine> flow = plan.ResidueClauses;
    flow += spacerLine();
    flow += linesOf(TrustWording::interpretationClause());
    flow += plan.ClosingClauses;

    const PagePlan &turn = plan.pagePlan;
    page2 += flow.mid(0, turn.flowLinesOnPage2);
    page2 += spacers(turn.spacersBeforeFooter);
    page2 += PageFooter(2, 3);

    WillPage page3 = spacers(turn.spacersAtTopOfPage3);
    page3 += flow.mid(turn.flowLinesOnPage2);
    page3 += ClosingSequence(3);

    return {{page1, page2, page3}, {}};
}

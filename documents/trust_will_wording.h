#pragma once

#include <QString>
#include <QStringList>

// The wording of the trust wills' own clauses. Each function gives whole
// printed lines, leading spaces included; every line starts with the 14-space
// margin (sub-clauses a) to d) with 21 spaces before their label) and ends by
// column 70. The line counts are fixed: the page plans depend on them.

/// The words that name the spouse in a married person's trust will.
struct MarriedWords {
    QString noun; ///< "wife", "Husband" or "husband"
    QString possessive; ///< "her", "His" or "his"
    QString share; ///< the share given on: "my wife's share", "my Husband's share", "that share"
};

namespace TrustWording {

/// Clause 3, the gift of everything to the Trustee upon trusts: 5 lines.
QStringList dispositionOpening();
/// The trustee's powers, sub-clauses a) to e): 16, 7, 14, 9 and 15 lines.
QStringList trustPowerA();
QStringList trustPowerB();
QStringList trustPowerC();
QStringList trustPowerD();
QStringList trustPowerE();
/// Clause 4, who "trustee" means: 6 lines.
QStringList interpretationClause();
/// Clause 5 of the wills without children: shares of minors, 8 lines.
QStringList minorsClauseGeneral();

/// Sub-clauses f) and g) of the married children wills: 2 + 4 lines.
QStringList residueToSpouseThenChildren(const MarriedWords &words);
/// Sub-clauses f) and g) of the married brothers-and-sisters wills: 2 + 4 lines.
QStringList residueToSpouseThenSiblings(const MarriedWords &words);
/// Clause 5 of the children wills: a child's share held until majority, 10 lines.
QStringList childrensSharesClause();
/// Clause 6 of the children wills: shares of other minors, 9 lines.
QStringList minorsClauseChildren();
/// Clause 7 of the children wills, the four lines before the guardian's name.
QStringList guardianClause(const QString &spouseNoun);

/// Sub-clauses f), g) and h) of the single person's will to the parents: 3 + 4 + 4 lines.
QStringList residueToParents();
/// Sub-clause f) of the single person's will to brothers and sisters: 5 lines.
QStringList residueToSiblingsF();
/// Its sub-clause g), after one spacer line: 7 lines.
QStringList residueToSiblingsG();

} // namespace TrustWording

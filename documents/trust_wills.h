#pragma once

#include "will_document.h"
#include "will_type.h"

/// Where the second page turn falls in the flow that starts on page 2 line 39,
/// and how many spacer lines stand around it. Page 2 must come to 56 lines
/// before its footer: 38 + flowLinesOnPage2 + spacersBeforeFooter = 56.
struct PagePlan {
    int flowLinesOnPage2;
    int spacersBeforeFooter;
    int spacersAtTopOfPage3;
};

/// What one trust will type puts into the three-page trust will body.
struct TrustWillPlan {
    QString SpousePhrase; ///< ends the first line of clause 2; empty for a single person
    /// Who the first nominee is in the alternate executor's line: the
    /// spouse's pronoun, "she" or "he"; "my Executor" in a single person's will.
    QString NomineePronoun;
    QList<WillLine> ResidueClauses; ///< sub-clauses f) onward, from page 2 line 39
    QList<WillLine> ClosingClauses; ///< clause 5 onward with their spacer lines
    PagePlan pagePlan;
};

/// The plan of one of the six trust will types.
TrustWillPlan trustWillPlan(WillType type);

/// The three-page trust will body printed with a plan.
WillDocument TrustWillBody(const TrustWillPlan &plan);

#pragma once

#include "will_document.h"

// The page grid and the blocks every will shares. Text is placed on the grid of
// the fixed-pitch reference font by leading spaces alone; the longest fixed
// lines end by column 70.

inline const QString MarginPad{14, u' '}; ///< before every body and clause line: column 15
inline const QString NameIndent{30, u' '}; ///< before every name: column 31

WillLine emptyLine(LineStyle style = LineStyle::Body);
/// MarginPad alone.
WillLine spacerLine(LineStyle style = LineStyle::Body);
/// MarginPad, then the text.
WillLine bodyLine(const QString &text);
/// MarginPad, the clause number and a full stop, 5 spaces, then the opening words.
WillLine clauseLine(int number, const QString &openingWords);
/// NameIndent, then the particular, in the name style.
WillLine nameLine(Particular particular);
/// Fixed text and particulars joined with nothing added or removed.
WillLine composedLine(QList<LinePiece> pieces);

/// Whether the executor clause has the alternate executor.
enum class ExecutorForm { FiveLines, ElevenLines };

/// Three empty lines, the title, the testator's name in its bold span: 7 lines.
QList<WillLine> HeadingBlock();
/// Clause 1, three lines, then its empty line.
QList<WillLine> RevocationClause();
/// Clause 2 in its 5- or 11-line form, then its spacer line.
QList<WillLine> ExecutorClause(ExecutorForm form, const QString &spousePhrase,
                               const QString &nomineePronoun = {});
/// The four lines that date the signing; a one-page will speaks of its single
/// page, a longer one of this and the preceding pages.
QList<WillLine> Testimonium(int pageCount);
/// The 15 lines beside the testator's signature rule.
QList<WillLine> AttestationBlock();
/// The two witnesses' signature rules and their captions.
QList<WillLine> WitnessLines();
/// The last line of a page: "Page 1 of 3" stands two columns right of the others.
WillLine PageFooter(int page, int pageCount);
/// Testimonium, attestation, witnesses and the last page's footer: 27 lines.
QList<WillLine> ClosingSequence(int pageCount);

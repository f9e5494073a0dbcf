/*
 * Builds the passages of a will as lists of lines, each line carrying its kind, its style and the
 * pieces of text it is made of. Small helpers make single lines, the clause functions string them
 * together, and ClosingSequence joins the testimonium, attestation, witness lines and footer into
 * the end of the document. Nothing here reads the record: a piece either holds fixed words or
 * names the Particular that belongs in its place.
 */
#include "common_blocks.h"

using namespace Qt::StringLiterals;

WillLine emptyLine(LineStyle style) { return {LineKind::Empty, style, {}}; }

// Unlike an empty line, which has no pieces at all, a spacer holds one piece with the margin, and
// its kind differs too.
WillLine spacerLine(LineStyle style) { return {LineKind::Spacer, style, {{MarginPad, {}}}}; }

WillLine bodyLine(const QString &text)
{
    return {LineKind::Body, LineStyle::Body, {{MarginPad + text, {}}}};
}

WillLine clauseLine(int number, const QString &openingWords)
{
    return {LineKind::Clause,
            LineStyle::Body,
            {{MarginPad + QString::number(number) + u".     "_s + openingWords, {}}}};
}

WillLine nameLine(Particular particular)
{
    return {LineKind::Name, LineStyle::Name, {{NameIndent, {}}, {{}, particular}}};
}

WillLine composedLine(QList<LinePiece> pieces)
{
    return {LineKind::Composed, LineStyle::Body, std::move(pieces)};
}

QList<WillLine> HeadingBlock()
{
    return {
        emptyLine(),
        emptyLine(),
        emptyLine(),
        {LineKind::Body,
         LineStyle::Heading,
         {{QString(17, u' ') + u"THIS IS THE LAST WILL AND TESTAMENT of ,"_s, {}}}},
        spacerLine(LineStyle::Name),
        nameLine(Particular::TestatorName),
        emptyLine(),
    };
}

QList<WillLine> RevocationClause()
{
    return {
        clauseLine(1, u"I HEREBY REVOKE all wills and testamentary"_s),
        bodyLine(u"dispositions of every nature and kind whatsoever by me"_s),
        bodyLine(u"at any time heretofore made."_s),
        emptyLine(),
    };
}

// The form's eleven lines are the five built first and the six added for the alternate executor;
// the closing spacer is not counted. Any other form gives the five and the spacer.
QList<WillLine> ExecutorClause(ExecutorForm form, const QString &spousePhrase,
                               const QString &nomineePronoun)
{
    const WillLine executorLine
        = bodyLine(u"to be the sole Executor and Trustee of this my Will."_s);
    QList<WillLine> lines{
        clauseLine(2, u"I NOMINATE, CONSTITUTE, AND APPOINT, "_s + spousePhrase),
        emptyLine(),
        nameLine(Particular::FirstNominee),
        spacerLine(LineStyle::Name),
        executorLine,
    };
    if (form == ExecutorForm::ElevenLines) {
        // "NOMINATE," ends the first line where it fits by column 70, and
        // opens the second where the words for the nominee are longer.
        constexpr qsizetype lastColumn = 70;
        const QString opening
            = u"If "_s + nomineePronoun + u" is unable or unwilling to act, I THEN"_s;
        const QString nominate = u" NOMINATE,"_s;
        // The fixed words of opening and nominate take 51 characters, so the word fits while
        // margin and pronoun together take at most 19. When it does not fit, it moves to the
        // second line, so the sentence reads the same either way.
        const bool nominateFits = MarginPad.size() + opening.size() + nominate.size() <= lastColumn;
        lines += {
            bodyLine(nominateFits ? opening + nominate : opening),
            bodyLine(nominateFits ? u"CONSTITUTE AND APPOINT"_s
                                  : u"NOMINATE, CONSTITUTE AND APPOINT"_s),
            spacerLine(),
            nameLine(Particular::AlternateExecutor),
            spacerLine(LineStyle::Name),
            executorLine,
        };
    }
    lines += spacerLine();
    return lines;
}

QList<WillLine> Testimonium(int pageCount)
{
    return {
        bodyLine(u"IN TESTIMONY WHEREOF I have to this my Last Will and "_s),
        bodyLine(pageCount == 1 ? u"Testament written upon this single page of"_s
                                : u"Testament written upon this and the preceding pages of"_s),
        composedLine({{MarginPad + u"paper, subscribed my name this "_s, {}},
                      {{}, Particular::SigningDay},
                      {u" day of"_s, {}}}),
        composedLine({{MarginPad, {}},
                      {{}, Particular::SigningMonth},
                      {u", A.D. "_s, {}},
                      {{}, Particular::SigningYear},
                      {u"."_s, {}}}),
    };
}

QList<WillLine> AttestationBlock()
{
    // Lines 1 to 14 fill 23 cells and close with ")" in column 38; the last
    // line closes in column 29 and carries the testator's signature rule.
    static const char16_t *const bracketed[] = {
        u"SIGNED, PUBLISHED, AND )", u"DECLARED by the said   )", u"Testator as and for    )",
        u"the Testator's Last    )", u"Will & Testament, in   )", u"the presence of us,    )",
        u"both present at the    )", u"same time, who, at the )", u"Testator's request,    )",
        u"in the Testator's      )", u"presence and in the    )", u"presence of each       )",
        u"other, have hereunto   )", u"subscribed our names   )",
    };
    QList<WillLine> lines;
    for (const char16_t *text : bracketed)
        lines += bodyLine(QString::fromUtf16(text));
    // The 11 spaces after the bracket in column 29 start the 30-character rule in column 41 and
    // end it in column 70.
    lines += bodyLine(u"as witnesses. )"_s + QString(11, u' ') + QString(30, u'_'));
    return lines;
}

QList<WillLine> WitnessLines()
{
    // The first line gets its margin from bodyLine; the second counts its 22 spaces from the
    // paper's left edge, so a change to MarginPad would shift the rules but not the words under
    // them.
    return {
        bodyLine(QString(26, u'_') + QString(4, u' ') + QString(26, u'_')),
        {LineKind::Body,
         LineStyle::Body,
         {{QString(22, u' ') + u"witness"_s + QString(26, u' ') + u"witness"_s, {}}}},
    };
}

WillLine PageFooter(int page, int pageCount)
{
    // Only the first page of several is indented by 36; a single page, "Page 1 of 1", takes 34
    // like the later pages.
    const int leadingSpaces = page == 1 && pageCount > 1 ? 36 : 34;
    return {LineKind::Footer,
            LineStyle::Body,
            {{QString(leadingSpaces, u' ') + u"Page %1 of %2"_s.arg(page).arg(pageCount), {}}}};
}

// The footer is always that of the last page, so this belongs once, at the end of the will. It
// comes to 27 lines whatever the page count, which matters when working out where pages break.
QList<WillLine> ClosingSequence(int pageCount)
{
    QList<WillLine> lines = Testimonium(pageCount);
    lines += spacerLine();
    lines += AttestationBlock();
    lines += {spacerLine(), spacerLine()};
    lines += WitnessLines();
    lines += {spacerLine(), spacerLine()};
    lines += PageFooter(pageCount, pageCount);
    return lines;
}

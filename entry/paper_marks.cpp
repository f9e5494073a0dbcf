/*
 * Turns a laid-out will into the list of marks its view shows, and words each mark. paperMarks
 * walks the layout and the composed text side by side for blanks, refusals and condensed lines,
 * then adds the paper's own fault, the doubts from willDoubts and the carried boxes, placing the
 * last two through linesHolding. The PaperMark methods then say a mark at different lengths, from
 * a whole sentence down to its box's name. Nothing is kept between calls, so the marks must be
 * built again when the particulars or the layout change.
 */
#include "paper_marks.h"

#include "print_run.h"
#include "will_doubts.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

/// The words of a blank where the full ones do not fit its place.
QString shortWordsOf(Particular particular)
{
    switch (particular) {
    case Particular::SigningDay:
        return u"day"_s;
    case Particular::SigningMonth:
        return u"month"_s;
    case Particular::SigningYear:
        return u"year"_s;
    case Particular::TestatorName:
    case Particular::FirstNominee:
    case Particular::AlternateExecutor:
    case Particular::GuardianName:
        return u"name"_s;
    }
    // Reached only by a value outside the enumerators. With no default label, a compiler can warn
    // when a new Particular lacks its case here.
    return {};
}

/// The particular a line too long is refused for: its longest, as Print names it.
std::optional<Particular> longestParticular(const ComposedLine &line)
{
    // Of spans equally long, max_element gives the first, so lengths 12, 30 and 30 name the second
    // span.
    const auto longest = std::max_element(
        line.particulars.cbegin(), line.particulars.cend(),
        [](const ParticularSpan &a, const ParticularSpan &b) { return a.length < b.length; });
    // A line without particulars has no longest one, and the end iterator must not be
    // dereferenced.
    if (longest == line.particulars.cend())
        return std::nullopt;
    return longest->particular;
}

/// The first particular of a line holding one of the positions, as Print names it.
std::optional<Particular> particularAt(const ComposedLine &line, const QList<qsizetype> &positions)
{
    for (const ParticularSpan &span : line.particulars) {
        for (const qsizetype at : positions) {
            // A span is half open: start 10 and length 4 cover positions 10 to 13. An empty span
            // therefore holds no position and is never the one named.
            if (at >= span.start && at < span.start + span.length)
                return span.particular;
        }
    }
    return std::nullopt;
}

} // namespace

QString PaperMark::sentence() const
{
    // A blank's words only name what is missing, so they need the "blank: " that inWords puts
    // before them.
    if (kind == Kind::Blank)
        return inWords();
    // The box is named once only. With box "Year", words that already say "year" in any case stand
    // alone; otherwise "Year: " goes before them.
    if (box.isEmpty() || words.contains(box, Qt::CaseInsensitive))
        return words;
    return box + u": "_s + words;
}

QString PaperMark::shortened() const
{
    // The box's name tells more than the kind of mark, so the kind is used only for a mark without
    // a box, such as a condensed line or a fault of the paper.
    if (!box.isEmpty())
        return box;
    switch (kind) {
    case Kind::Blank:
        return u"blank"_s;
    case Kind::Condensed:
        return u"condensed"_s;
    case Kind::Refused:
        return u"refused"_s;
    case Kind::Asked:
        return u"asked"_s;
    case Kind::Carried:
        return u"typed for another will"_s;
    }
    return words;
}

QString PaperMark::spoken() const
{
    // A blank is turned round here, "Year: blank" and not "blank: the year", so that it starts
    // with its box as the other marks do. Without a box its words take that place.
    if (kind == Kind::Blank)
        return (box.isEmpty() ? words : box) + u": blank"_s;
    QString belongsTo = box;
    if (belongsTo.isEmpty())
        belongsTo = kind == Kind::Condensed ? u"Line %1"_s.arg(line + 1) : u"Paper"_s;
    return belongsTo + u": "_s + inWords();
}

QString PaperMark::inWords() const
{
    // A condensed or carried mark has words that already say what is the matter, so only the other
    // three kinds get a prefix.
    switch (kind) {
    case Kind::Blank:
        return u"blank: "_s + words;
    case Kind::Condensed:
        return words;
    case Kind::Refused:
        return u"refused: "_s + words;
    case Kind::Asked:
        return u"asked: "_s + words;
    case Kind::Carried:
        return words;
    }
    return words;
}

QList<std::pair<int, int>> linesHolding(const QList<ComposedPage> &composed, Particular particular)
{
    QList<std::pair<int, int>> holding;
    for (qsizetype page = 0; page < composed.size(); ++page) {
        const ComposedPage &lines = composed.at(page);
        for (qsizetype index = 0; index < lines.size(); ++index) {
            const QList<ParticularSpan> &spans = lines.at(index).particulars;
            // any_of lists a line once even when the particular stands in it twice. The result
            // runs from the top of the will, which lets callers take its first entry as the first
            // place.
            if (std::any_of(spans.cbegin(), spans.cend(), [&](const ParticularSpan &span) {
                    return span.particular == particular;
                }))
                holding.append({int(page), int(index)});
        }
    }
    return holding;
}

QList<PaperMark> paperMarks(const WillDocument &document, const WillParticulars &particulars,
                            const PaperLayout &layout, const QList<ComposedPage> &composed,
                            QDate today, const QList<Particular> &carried)
{
    QList<PaperMark> marks;
    // Both lists are indexed together, so the shorter one decides: 3 pages laid out and 2 composed
    // give 2 to walk. The same count later drops marks that would fall on a page without a layout.
    const qsizetype pages = std::min(layout.pages.size(), composed.size());
    for (qsizetype page = 0; page < pages; ++page) {
        const QList<PaperLine> &lines = layout.pages.at(page);
        const ComposedPage &composedPage = composed.at(page);
        for (qsizetype index = 0; index < lines.size() && index < composedPage.size(); ++index) {
            const PaperLine &line = lines.at(index);
            const ComposedLine &text = composedPage.at(index);
            for (const ParticularSpan &span : text.particulars) {
                // Spaces alone count as blank. Each span is marked for itself, so a name missing
                // in three places gives three marks, each at its own column.
                if (particulars[span.particular].trimmed().isEmpty())
                    marks.append({PaperMark::Kind::Blank, int(page), int(index), span.start,
                                  particularWords(document, span.particular),
                                  shortWordsOf(span.particular), span.particular,
                                  boxName(document, span.particular)});
            }
            // A refused line names the box that makes it so, as Print does.
            const auto refusal = [&](const QString &words, std::optional<Particular> box) {
                // The box may be missing when no particular can be blamed. The mark then has an
                // empty box name, and spoken calls it "Paper".
                marks.append({PaperMark::Kind::Refused,
                              int(page),
                              int(index),
                              0,
                              words,
                              {},
                              box,
                              box ? boxName(document, *box) : QString()});
            };
            // A line gets either a refusal or a condensed mark, never both: its narrowing is
            // looked at only when nothing refuses it.
            switch (line.refused) {
            case PaperLine::Refusal::TooLong:
                refusal(PrintRun::tooLongMessage(document, text, line.charactersThatFit),
                        longestParticular(text));
                break;
            case PaperLine::Refusal::Undrawable:
                refusal(PrintRun::unprintableMessage(document, text, line.undrawable),
                        particularAt(text, line.undrawable));
                break;
            case PaperLine::Refusal::None:
                // The factor is a share of the full width, and 1.0 means not narrowed. A factor of
                // 0.84 reads "condensed to 84%".
                if (line.condensed < 1.0)
                    marks.append({PaperMark::Kind::Condensed,
                                  int(page),
                                  int(index),
                                  0,
                                  u"condensed to %1%"_s.arg(qRound(line.condensed * 100)),
                                  {},
                                  {},
                                  {}});
                break;
            }
        }
    }
    // A paper Print would fail on whatever was typed, on the first line.
    if (!layout.paperFault.isEmpty() && pages > 0)
        marks.append({PaperMark::Kind::Refused, 0, 0, 0, layout.paperFault, {}, {}, {}});
    // What Print would refuse or ask about, on the first line holding the box
    // to mend, in Print's own words.
    for (const Doubt &doubt : willDoubts(document, particulars, today)) {
        const auto [page, line] = linesHolding(composed, doubt.particular).value(0, {-1, -1});
        if (page < 0 || page >= pages)
            continue;
        marks.append(
            {doubt.kind == Doubt::Kind::Refused ? PaperMark::Kind::Refused : PaperMark::Kind::Asked,
             page,
             line,
             0,
             doubt.words,
             {},
             doubt.particular,
             boxName(document, doubt.particular)});
    }
    // Nothing here removes duplicates, so a carried box can have this mark besides a doubt on the
    // same line.
    for (const Particular particular : carried) {
        const auto [page, line] = linesHolding(composed, particular).value(0, {-1, -1});
        if (page < 0 || page >= pages)
            continue;
        marks.append({PaperMark::Kind::Carried,
                      page,
                      line,
                      0,
                      carriedWords.toString(),
                      {},
                      particular,
                      boxName(document, particular)});
    }
    return marks;
}

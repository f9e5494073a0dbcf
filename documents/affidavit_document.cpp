#include "affidavit_document.h"

#include "affidavit_lines.h"
#include "common_blocks.h"
#include "print_run.h"
#include "will_documents.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <iterator>

using namespace Qt::StringLiterals;

namespace {

/// The columns of the grid the heading face fills: its letters, at 13.5
/// points, are wider than the 12-point body's.
constexpr int headingColumns = int(affidavitColumns * 12 / PrintRun::headingPoints);
/// Columns kept empty after a cell of a table row.
constexpr int gap = 2;
/// Columns kept empty after the longest label before a tab.
constexpr int tabGap = 1;

struct Look {
    FormRole role;
    int before; ///< empty lines above it, none at a page's top
    int after; ///< empty lines below it, none at a page's top
    int room; ///< empty lines above it that belong to it, kept at a page's top
    int indent;
    bool centred;
    LineStyle style;
    bool keepWithNext; ///< never the last of a page
    bool runsOn; ///< no empty line between it and a heading after it
};

// clang-format off
// role, empty lines before and after, its own room above (to sign in),
// indent, centred, style, kept on the page of what follows, run on into a
// heading. Fields run on: their indent already ends their part.
constexpr Look looks[] = {
    {FormRole::Title,         0, 0, 0, 0, true,  LineStyle::Heading, true,  false},
    {FormRole::Subtitle,      0, 1, 0, 0, true,  LineStyle::Body,    true,  false},
    {FormRole::Heading,       1, 0, 0, 0, false, LineStyle::Heading, true,  false},
    {FormRole::Body,          0, 0, 0, 0, false, LineStyle::Body,    false, false},
    {FormRole::Statement,     0, 0, 0, 0, false, LineStyle::Body,    false, false},
    {FormRole::Field,         0, 0, 0, 2, false, LineStyle::Body,    false, true},
    {FormRole::Place,         0, 0, 0, 2, false, LineStyle::Body,    false, true},
    {FormRole::SignatureLine, 0, 0, 2, 0, false, LineStyle::Body,    true,  false},
    {FormRole::Caption,       0, 0, 0, 0, false, LineStyle::Body,    false, false},
    {FormRole::Seal,          0, 0, 0, 0, true,  LineStyle::Body,    false, false},
    {FormRole::Note,          1, 0, 0, 0, false, LineStyle::Body,    false, false},
    {FormRole::Footer,        0, 0, 0, 0, true,  LineStyle::Body,    false, false},
};
// clang-format on

const Look &lookOf(FormRole role)
{
    const auto *found = std::find_if(std::begin(looks), std::end(looks),
                                     [&](const Look &look) { return look.role == role; });
    return found == std::end(looks) ? lookOf(FormRole::Body) : *found;
}

/// Empty lines between a paragraph and the next.
int linesBetween(FormRole previous, FormRole next)
{
    const Look &above = lookOf(previous);
    if (above.runsOn && next == FormRole::Heading)
        return 0;
    return std::max(above.after, lookOf(next).before);
}

/// A line as it is laid on a page: in its style, where the page may end
/// before it, and whether it is space alone that a page's top drops.
struct Laid {
    LaidLine line;
    LineStyle style = LineStyle::Body;
    bool breakBefore = false;
    bool droppable = false;
};

/// Runs of a paragraph laid out as its role has them, in the given columns,
/// each line from column 0 of its cell.
QList<Laid> layLines(const QList<FormRun> &runs, const Look &look, const FormFilling &filling,
                     int columns, int tabColumn)
{
    const int hanging = std::max(look.indent, tabColumn);
    // A name stands at the will's own column for names where the whole
    // width is the paragraph's.
    const int nameColumn = columns >= affidavitColumns ? int(NameIndent.size()) : hanging;
    const int limit
        = look.style == LineStyle::Heading ? columns * headingColumns / affidavitColumns : columns;
    QList<Laid> laid;
    for (const LaidLine &line :
         layRuns(runs, {limit, look.indent, hanging, nameColumn, look.centred}, filling))
        laid.append({line, line.name ? LineStyle::Name : look.style});
    return laid;
}

/// The lines of a paragraph in the given columns, its hint after its own
/// words, and the room that is its own above them. The page may end before
/// a line that leaves two of the paragraph's lines on each page.
QList<Laid> layParagraph(const FormParagraph &paragraph, const FormFilling &filling, int columns,
                         const QHash<FormRole, int> &tabColumns)
{
    const Look &look = lookOf(paragraph.role);
    QList<FormRun> own;
    QList<FormRun> hint;
    for (const FormRun &run : paragraph.runs)
        (run.hint ? hint : own).append(run);
    QList<Laid> lines = layLines(own, look, filling, columns, tabColumns.value(paragraph.role));
    if (!hint.isEmpty())
        lines += layLines(hint, lookOf(FormRole::Body), filling, columns, 0);
    for (qsizetype i = 0; i < lines.size(); ++i)
        lines[i].breakBefore = i >= 2 && lines.size() - i >= 2;
    return QList<Laid>(look.room) + lines;
}

/// The lines of a block: a paragraph, or a table row whose cells stand side
/// by side in the shares of the grid that the form gives their columns.
QList<Laid> layBlock(const FormBlock &block, const FormFilling &filling,
                     const QHash<FormRole, int> &tabColumns)
{
    double total = 0;
    for (const FormCell &cell : block.cells)
        total += cell.width;
    struct Placed {
        int start;
        QList<Laid> lines;
        bool middle;
    };
    QList<Placed> cells;
    double before = 0;
    for (qsizetype c = 0; c < block.cells.size(); ++c) {
        const FormCell &cell = block.cells.at(c);
        const int start = int(std::lround(affidavitColumns * before / total));
        before += cell.width;
        const int end = int(std::lround(affidavitColumns * before / total));
        const int columns = end - start - (c + 1 < block.cells.size() ? gap : 0);
        QList<Laid> lines;
        for (qsizetype p = 0; p < cell.paragraphs.size(); ++p) {
            const FormParagraph &paragraph = cell.paragraphs.at(p);
            if (p > 0)
                lines += QList<Laid>(linesBetween(cell.paragraphs.at(p - 1).role, paragraph.role));
            lines += layParagraph(paragraph, filling, columns, tabColumns);
        }
        cells.append({start, lines, cell.middle});
    }
    if (cells.size() == 1)
        return cells.first().lines;

    // The page never ends within a row.
    qsizetype height = 0;
    for (const Placed &cell : cells)
        height = std::max(height, cell.lines.size());
    QList<Laid> rows(height);
    for (const Placed &cell : cells) {
        const qsizetype top = cell.middle ? (height - cell.lines.size()) / 2 : 0;
        for (qsizetype i = 0; i < cell.lines.size(); ++i) {
            const Laid &part = cell.lines.at(i);
            Laid &row = rows[top + i];
            if (!part.line.hasText)
                continue;
            if (!row.line.hasText)
                row.style = part.style;
            row.line.padTo(cell.start);
            row.line.append(part.line);
        }
    }
    return rows;
}

/// Where a tab of each role's paragraphs goes: past the longest label
/// before a tab among them, so that their blanks line up.
QHash<FormRole, int> tabColumnsOf(const AffidavitForm &form)
{
    QHash<FormRole, int> columns;
    for (const FormBlock &block : form.blocks) {
        for (const FormCell &cell : block.cells) {
            for (const FormParagraph &paragraph : cell.paragraphs) {
                const QString text = paragraph.text();
                const qsizetype tab = text.indexOf(u'\t');
                if (tab < 0)
                    continue;
                const int column
                    = lookOf(paragraph.role).indent + int(text.left(tab).trimmed().size()) + tabGap;
                columns[paragraph.role] = std::max(columns.value(paragraph.role), column);
            }
        }
    }
    return columns;
}

WillLine willLine(const Laid &laid, LineKind kind)
{
    const LaidLine &line = laid.line;
    if (!line.hasText)
        return emptyLine(laid.style);
    const bool composed = std::any_of(line.pieces.cbegin(), line.pieces.cend(),
                                      [](const LinePiece &piece) { return piece.particular; });
    if (kind == LineKind::Body && composed)
        kind = line.name ? LineKind::Name : LineKind::Composed;
    return {kind, laid.style, line.pieces};
}

} // namespace

WillDocument affidavitDocument(const AffidavitForm &form, int willPages)
{
    const FormFilling filling{willPages};
    const QHash<FormRole, int> tabColumns = tabColumnsOf(form);

    QList<Laid> lines;
    std::optional<FormRole> previous;
    bool mayBreak = true;
    for (const FormBlock &block : form.blocks) {
        const auto roleOf = [](const FormCell &cell, bool last) {
            if (cell.paragraphs.isEmpty())
                return FormRole::Body;
            return last ? cell.paragraphs.last().role : cell.paragraphs.first().role;
        };
        const int space
            = previous ? linesBetween(*previous, roleOf(block.cells.first(), false)) : 0;
        for (int i = 0; i < space; ++i)
            lines.append({{}, LineStyle::Body, mayBreak, true});
        QList<Laid> laid = layBlock(block, filling, tabColumns);
        if (!laid.isEmpty())
            laid.first().breakBefore = mayBreak;
        lines += laid;
        previous = roleOf(block.cells.last(), true);
        mayBreak = !lookOf(*previous).keepWithNext;
    }

    // Pages made by counting lines: each as full as the lines that must stay
    // together allow, its footer on the grid's last line.
    constexpr qsizetype room = affidavitPageLines - 1;
    QList<QList<Laid>> pages;
    for (qsizetype at = 0; at < lines.size();) {
        while (at < lines.size() && lines.at(at).droppable)
            ++at;
        if (at == lines.size())
            break;
        const qsizetype top = at;
        qsizetype lastBreak = -1;
        QList<Laid> page;
        while (at < lines.size() && page.size() < room) {
            if (at > top && lines.at(at).breakBefore)
                lastBreak = at;
            page.append(lines.at(at++));
        }
        if (at < lines.size() && !lines.at(at).breakBefore && lastBreak > top) {
            page.resize(lastBreak - top);
            at = lastBreak;
        }
        pages.append(page);
    }

    WillDocument document;
    for (qsizetype p = 0; p < pages.size(); ++p) {
        WillPage page;
        for (const Laid &line : pages.at(p))
            page.append(willLine(line, LineKind::Body));
        while (page.size() < room)
            page.append(emptyLine());
        const FormFilling numbered{willPages, int(p + 1), int(pages.size())};
        const QList<Laid> footer
            = layLines(form.footer.runs, lookOf(FormRole::Footer), numbered, affidavitColumns, 0);
        page.append(willLine(footer.first(), LineKind::Footer));
        document.pages.append(page);
    }
    return document;
}

WillDocument affidavitDocument(WillType type)
{
    return affidavitDocument(affidavitForm(), int(willDocument(type).pages.size()));
}

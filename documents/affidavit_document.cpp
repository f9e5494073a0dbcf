#include "affidavit_document.h"

#include "common_blocks.h"
#include "print_run.h"
#include "signing_date.h"
#include "will_documents.h"

#include <QHash>
#include <QLocale>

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
/// The fewest underscores a blank is shortened to: room for a day or a word
/// to be written in by hand.
constexpr int shortestBlank = 8;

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

/// What the form's slots are filled in with, apart from the particulars.
struct Filling {
    int willPages = 0;
    int page = 0;
    int pages = 0;
};

/// A character of a paragraph as it prints, or the particular printed there.
struct Atom {
    QChar c;
    std::optional<Particular> particular;
};

std::optional<Particular> particularOf(FormSlot slot)
{
    switch (slot) {
    case FormSlot::TestatorName:
        return Particular::TestatorName;
    case FormSlot::SigningDay:
        return Particular::SigningDay;
    case FormSlot::SigningMonth:
        return Particular::SigningMonth;
    case FormSlot::SigningYear:
        return Particular::SigningYear;
    case FormSlot::WillPages:
    case FormSlot::FormPage:
    case FormSlot::FormPages:
        break;
    }
    return {};
}

QString filled(FormSlot slot, const Filling &filling)
{
    switch (slot) {
    case FormSlot::WillPages:
        return filling.willPages == 1 ? u"1 page"_s : u"%1 pages"_s.arg(filling.willPages);
    case FormSlot::FormPage:
        return QString::number(filling.page);
    case FormSlot::FormPages:
        return QString::number(filling.pages);
    case FormSlot::TestatorName:
    case FormSlot::SigningDay:
    case FormSlot::SigningMonth:
    case FormSlot::SigningYear:
        break;
    }
    return {};
}

QList<Atom> atomsOf(const QList<FormRun> &runs, const Filling &filling)
{
    QList<Atom> atoms;
    for (const FormRun &run : runs) {
        if (run.slot) {
            if (const std::optional<Particular> particular = particularOf(*run.slot)) {
                atoms.append({{}, particular});
                continue;
            }
        }
        for (const QChar c : run.slot ? filled(*run.slot, filling) : run.text)
            atoms.append({c, {}});
    }
    return atoms;
}

/// The columns a particular is given where it stands among words: the most
/// a sound value of it takes. A name stands on a line of its own.
int particularWidth(Particular particular)
{
    static const int day = [] {
        qsizetype widest = 0;
        for (int d = 1; d <= 31; ++d)
            widest = std::max(widest, dayInWords(d).size());
        return int(widest);
    }();
    static const int month = [] {
        qsizetype widest = 0;
        for (int m = 1; m <= 12; ++m)
            widest = std::max(widest, QLocale(QLocale::English).monthName(m).size());
        return int(widest);
    }();
    switch (particular) {
    case Particular::SigningDay:
        return day;
    case Particular::SigningMonth:
        return month;
    case Particular::SigningYear:
        return 4;
    case Particular::TestatorName:
    case Particular::FirstNominee:
    case Particular::AlternateExecutor:
    case Particular::GuardianName:
        break;
    }
    return 0;
}

void appendText(QList<LinePiece> &pieces, const QString &text)
{
    if (!pieces.isEmpty() && !pieces.last().particular)
        pieces.last().text += text;
    else
        pieces.append({text, {}});
}

/// A word with the punctuation that clings to it; a blank of the form is a
/// word that opens with underscores.
struct Word {
    QList<LinePiece> pieces;
    int width = 0;
    int underscores = 0;
    bool name = false; ///< holds the testator's name: set on a line of its own

    /// Drops underscores from the blank the word opens with.
    void shorten(int by)
    {
        pieces.first().text.remove(0, by);
        width -= by;
        underscores -= by;
    }
    int shortest() const { return std::min(shortestBlank, underscores); }
};

/// A tab of the form, or a word.
struct Token {
    bool tab = false;
    Word word;
};

/// The words of a paragraph between its line breaks.
using Segment = QList<Token>;

QList<Segment> segmentsOf(const QList<Atom> &atoms)
{
    QList<Segment> segments{{}};
    Word word;
    const auto endWord = [&] {
        if (word.pieces.isEmpty())
            return;
        const QString &first = word.pieces.first().text;
        qsizetype underscores = 0;
        while (underscores < first.size() && first.at(underscores) == u'_')
            ++underscores;
        // A single underscore or two is a word's, not a blank.
        word.underscores = underscores >= 3 ? int(underscores) : 0;
        segments.last().append(Token{false, word});
        word = {};
    };
    for (const Atom &atom : atoms) {
        if (atom.particular) {
            word.pieces.append({{}, atom.particular});
            word.width += particularWidth(*atom.particular);
            word.name = word.name || *atom.particular == Particular::TestatorName;
        } else if (atom.c == u' ') {
            endWord();
        } else if (atom.c == u'\t') {
            endWord();
            segments.last().append(Token{true, {}});
        } else if (atom.c == u'\n') {
            endWord();
            segments.append(Segment{});
        } else {
            appendText(word.pieces, QString(atom.c));
            ++word.width;
        }
    }
    endWord();
    return segments;
}

/// A line as it is laid out: its pieces from its first column, and the
/// columns they take with each particular at its width among words.
struct Line {
    QList<LinePiece> pieces;
    int width = 0;
    bool hasText = false;
    bool name = false;
    LineStyle style = LineStyle::Body;

    static Line at(int column)
    {
        Line line;
        line.padTo(column);
        return line;
    }
    void padTo(int column)
    {
        if (width < column) {
            appendText(pieces, QString(column - width, u' '));
            width = column;
        }
    }
    void add(const Word &word)
    {
        for (const LinePiece &piece : word.pieces) {
            if (piece.particular)
                pieces.append(piece);
            else
                appendText(pieces, piece.text);
        }
        width += word.width;
        hasText = true;
    }
    void addSpace()
    {
        appendText(pieces, u" "_s);
        ++width;
    }
};

/// Where a paragraph's lines may run: to the limit column, the first from its
/// indent, the others (and a tab) from the hanging column.
struct Frame {
    int limit;
    int indent;
    int hanging;
    int nameColumn;
};

/// How wide the segment is set on one line from the column.
int oneLineWidth(const Segment &segment, const Frame &frame, int start)
{
    int width = start;
    bool spaced = false;
    for (const Token &token : segment) {
        if (token.tab) {
            width = width < frame.hanging ? frame.hanging : width + 1;
            spaced = false;
            continue;
        }
        width += (spaced ? 1 : 0) + token.word.width;
        spaced = true;
    }
    return width;
}

/// Lays a segment out from the column, wrapped at the frame's limit.
void laySegment(Segment segment, const Frame &frame, int start, QList<Line> &lines)
{
    // The words before a line break of the form's own stay on one line where
    // the blanks among them can give up the room.
    const bool hasName = std::any_of(segment.cbegin(), segment.cend(),
                                     [](const Token &token) { return token.word.name; });
    int excess = oneLineWidth(segment, frame, start) - frame.limit;
    int spare = 0;
    for (const Token &token : segment)
        spare += token.word.underscores - token.word.shortest();
    if (!hasName && excess > 0 && excess <= spare) {
        for (; excess > 0; --excess) {
            Word *longest = nullptr;
            for (Token &token : segment) {
                Word &word = token.word;
                if (word.underscores > word.shortest()
                    && (!longest || word.underscores > longest->underscores))
                    longest = &word;
            }
            longest->shorten(1);
        }
    }

    const qsizetype first = lines.size();
    Line line = Line::at(start);
    bool spaced = false;
    for (Token &token : segment) {
        if (token.tab) {
            if (line.width < frame.hanging)
                line.padTo(frame.hanging);
            else
                line.addSpace();
            spaced = false;
            continue;
        }
        Word &word = token.word;
        if (word.name) {
            if (line.hasText)
                lines.append(line);
            Line name = Line::at(frame.nameColumn);
            name.add(word);
            name.name = true;
            lines.append(name);
            line = Line::at(frame.hanging);
            spaced = false;
            continue;
        }
        int space = spaced && line.hasText ? 1 : 0;
        if (line.width + space + word.width > frame.limit) {
            const int glued = word.width - word.underscores;
            const int keep = frame.limit - line.width - space - glued;
            if (word.underscores > 0 && keep >= word.shortest()) {
                // A blank too long for what is left of its line ends the line.
                word.shorten(word.underscores - keep);
            } else if (line.hasText) {
                lines.append(line);
                line = Line::at(frame.hanging);
                space = 0;
                const int keepNext = frame.limit - line.width - glued;
                if (word.underscores > 0 && keepNext < word.underscores
                    && keepNext >= word.shortest())
                    word.shorten(word.underscores - keepNext);
            }
        }
        if (space)
            line.addSpace();
        line.add(word);
        spaced = true;
    }
    if (line.hasText || lines.size() == first)
        lines.append(line);
}

/// A paragraph's lines in the given columns, each from column 0 of its cell.
QList<Line> layLines(const QList<FormRun> &runs, const Look &look, const Filling &filling,
                     int columns, int tabColumn)
{
    const int limit
        = look.style == LineStyle::Heading ? columns * headingColumns / affidavitColumns : columns;
    const QList<Segment> segments = segmentsOf(atomsOf(runs, filling));
    const auto lay = [&](int width) {
        const int hanging = std::max(look.indent, tabColumn);
        // A name stands at the will's own column for names where the whole
        // width is the paragraph's.
        const int nameColumn = columns >= affidavitColumns ? int(NameIndent.size()) : hanging;
        const Frame frame{width, look.indent, hanging, nameColumn};
        QList<Line> lines;
        for (qsizetype s = 0; s < segments.size(); ++s)
            laySegment(segments.at(s), frame, s == 0 ? look.indent : hanging, lines);
        return lines;
    };
    QList<Line> lines = lay(limit);
    if (look.centred) {
        // As narrow as the same number of lines allows, so that the lines of
        // a centred paragraph are of a length.
        for (int width = limit - 1; width > 0; --width) {
            const QList<Line> narrower = lay(width);
            const bool fits = std::all_of(narrower.cbegin(), narrower.cend(),
                                          [&](const Line &line) { return line.width <= width; });
            if (narrower.size() != lines.size() || !fits)
                break;
            lines = narrower;
        }
        for (Line &line : lines) {
            Line centred = Line::at((limit - line.width) / 2);
            centred.pieces += line.pieces;
            centred.width += line.width;
            centred.hasText = line.hasText;
            line = centred;
        }
    }
    for (Line &line : lines)
        line.style = line.name ? LineStyle::Name : look.style;
    return lines;
}

/// A line as it is laid on a page: where the page may end before it, and
/// whether it is space alone that a page's top drops.
struct Laid {
    Line line;
    bool breakBefore = false;
    bool droppable = false;
};

/// The lines of a paragraph in the given columns, its hint after its own
/// words, and the room that is its own above them. The page may end before
/// a line that leaves two of the paragraph's lines on each page.
QList<Laid> layParagraph(const FormParagraph &paragraph, const Filling &filling, int columns,
                         const QHash<FormRole, int> &tabColumns)
{
    const Look &look = lookOf(paragraph.role);
    QList<FormRun> own;
    QList<FormRun> hint;
    for (const FormRun &run : paragraph.runs)
        (run.hint ? hint : own).append(run);
    QList<Line> lines = layLines(own, look, filling, columns, tabColumns.value(paragraph.role));
    if (!hint.isEmpty())
        lines += layLines(hint, lookOf(FormRole::Body), filling, columns, 0);

    QList<Laid> laid;
    for (int i = 0; i < look.room; ++i)
        laid.append({Line{}, false, false});
    for (qsizetype i = 0; i < lines.size(); ++i)
        laid.append({lines.at(i), i >= 2 && lines.size() - i >= 2, false});
    return laid;
}

/// The lines of a block: a paragraph, or a table row whose cells stand side
/// by side in the shares of the grid that the form gives their columns.
QList<Laid> layBlock(const FormBlock &block, const Filling &filling,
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
            if (p > 0) {
                const int space = linesBetween(cell.paragraphs.at(p - 1).role, paragraph.role);
                for (int i = 0; i < space; ++i)
                    lines.append({Line{}, false, false});
            }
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
            const Line &part = cell.lines.at(i).line;
            Line &row = rows[top + i].line;
            if (!part.hasText)
                continue;
            if (!row.hasText)
                row.style = part.style;
            row.padTo(cell.start);
            Word word{part.pieces, part.width};
            row.add(word);
            row.name = row.name || part.name;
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

WillLine willLine(const Line &line, LineKind kind)
{
    if (!line.hasText)
        return emptyLine(line.style);
    const bool composed = std::any_of(line.pieces.cbegin(), line.pieces.cend(),
                                      [](const LinePiece &piece) { return piece.particular; });
    if (kind == LineKind::Body && composed)
        kind = line.name ? LineKind::Name : LineKind::Composed;
    return {kind, line.style, line.pieces};
}

} // namespace

WillDocument affidavitDocument(const AffidavitForm &form, int willPages)
{
    const Filling filling{willPages};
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
            lines.append({Line{}, mayBreak, true});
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
    QList<QList<Line>> pages;
    for (qsizetype at = 0; at < lines.size();) {
        while (at < lines.size() && lines.at(at).droppable)
            ++at;
        if (at == lines.size())
            break;
        const qsizetype top = at;
        qsizetype lastBreak = -1;
        QList<Line> page;
        while (at < lines.size() && page.size() < room) {
            if (at > top && lines.at(at).breakBefore)
                lastBreak = at;
            page.append(lines.at(at++).line);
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
        for (const Line &line : pages.at(p))
            page.append(willLine(line, LineKind::Body));
        while (page.size() < room)
            page.append(emptyLine());
        const Filling numbered{willPages, int(p + 1), int(pages.size())};
        const QList<Line> footer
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

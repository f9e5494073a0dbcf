#include "affidavit_lines.h"

#include "signing_date.h"

#include <QLocale>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

/// The fewest underscores a blank is shortened to: room for a day or a word
/// to be written in by hand.
constexpr int shortestBlank = 8;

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

QString filled(FormSlot slot, const FormFilling &filling)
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

/// A character of a paragraph as it prints, or the particular printed there.
struct Atom {
    QChar c;
    std::optional<Particular> particular;
};

QList<Atom> atomsOf(const QList<FormRun> &runs, const FormFilling &filling)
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

/// A line being laid out, with what it takes to lay it.
struct Line : LaidLine {
    static Line at(int column)
    {
        Line line;
        line.padTo(column);
        return line;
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

/// How wide the segment is set on one line from the column.
int oneLineWidth(const Segment &segment, const LineFrame &frame, int start)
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
void laySegment(Segment segment, const LineFrame &frame, int start, QList<LaidLine> &lines)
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

/// The paragraph laid out in the frame, at most as wide as the given limit.
QList<LaidLine> layWithin(const QList<Segment> &segments, LineFrame frame, int limit)
{
    frame.limit = limit;
    QList<LaidLine> lines;
    for (qsizetype s = 0; s < segments.size(); ++s)
        laySegment(segments.at(s), frame, s == 0 ? frame.indent : frame.hanging, lines);
    return lines;
}

} // namespace

void LaidLine::padTo(int column)
{
    if (width < column) {
        appendText(pieces, QString(column - width, u' '));
        width = column;
    }
}

void LaidLine::append(const LaidLine &line)
{
    for (const LinePiece &piece : line.pieces) {
        if (piece.particular)
            pieces.append(piece);
        else
            appendText(pieces, piece.text);
    }
    width += line.width;
    hasText = hasText || line.hasText;
    name = name || line.name;
}

QList<LaidLine> layRuns(const QList<FormRun> &runs, const LineFrame &frame,
                        const FormFilling &filling)
{
    const QList<Segment> segments = segmentsOf(atomsOf(runs, filling));
    QList<LaidLine> lines = layWithin(segments, frame, frame.limit);
    if (!frame.centred)
        return lines;
    // As narrow as the same number of lines allows, so that the lines of a
    // centred paragraph are of a length.
    for (int width = frame.limit - 1; width > 0; --width) {
        const QList<LaidLine> narrower = layWithin(segments, frame, width);
        const bool fits = std::all_of(narrower.cbegin(), narrower.cend(),
                                      [&](const LaidLine &line) { return line.width <= width; });
        if (narrower.size() != lines.size() || !fits)
            break;
        lines = narrower;
    }
    for (LaidLine &line : lines) {
        Line centred = Line::at((frame.limit - line.width) / 2);
        centred.append(line);
        line = centred;
    }
    return lines;
}

#pragma once

#include "typed_text.h"
#include "will_particulars.h"

#include <QList>
#include <QString>

#include <optional>

/// The three styles a will is printed in.
enum class LineStyle {
    Body, ///< the reference font, plain
    Heading, ///< 13.5 points, bold and italic: the title line
    Name, ///< the reference font, bold: names and the spacer lines in their bold span
};

/// What a line of a will is made of, which decides how it is composed.
enum class LineKind { Empty, Spacer, Body, Clause, Name, Composed, Footer };

/// A piece of a line: fixed text, or the slot of a particular.
struct LinePiece {
    QString text;
    std::optional<Particular> particular;
};

/// One printed line of a will, as data: its pieces are joined with nothing
/// added or removed.
struct WillLine {
    LineKind kind;
    LineStyle style;
    QList<LinePiece> pieces;
};

/// A page's lines, its footer the last of them.
using WillPage = QList<WillLine>;

/// A will document: its pages in order. Pages are made by counting lines:
/// each page holds exactly its lines and nothing moves them.
struct WillDocument {
    QList<WillPage> pages;
    /// Who the first nominee is, as the window's label names that person: "his
    /// wife", "her husband", "the executor".
    QString nominee;
    /// A will for a husband or a wife, whose first nominee is the spouse; a
    /// single person's will names an executor there.
    bool married = false;
};

/// The particulars a document prints, each once, in the order of the entry
/// boxes.
QList<Particular> printedParticulars(const WillDocument &document);

/// The particulars the document prints that are empty or hold only spaces:
/// each would leave a blank on the paper that anyone could fill in later.
QList<Particular> blankParticulars(const WillDocument &document,
                                   const WillParticulars &particulars);

/// What the user calls a particular of this document, as its box's label
/// does: "the name of the person the will is for", "the name of his wife",
/// "the month".
QString particularWords(const WillDocument &document, Particular particular);

/// A particular's box as a heading or a list names it: "Alternate executor",
/// "His wife", "Day of the month"; the same words, without "the name of".
QString boxName(const WillDocument &document, Particular particular);

/// Whether a particular is a person's name, as against a part of the date.
bool isPersonName(Particular particular);

/// Where a particular's own text stands in a composed line.
struct ParticularSpan {
    Particular particular;
    qsizetype start;
    qsizetype length;
    friend bool operator==(const ParticularSpan &, const ParticularSpan &) = default;
};

/// A line with its particulars filled in, as it goes to the printer.
struct ComposedLine {
    QString text;
    LineStyle style;
    QList<ParticularSpan> particulars; ///< in the order they stand
    friend bool operator==(const ComposedLine &, const ComposedLine &) = default;
};

using ComposedPage = QList<ComposedLine>;

/// Fills the particulars into the document's slots; the document and the
/// particulars are left as they are. A particular that could turn the fixed
/// words around it is set apart as a unit of its own (see isolated()).
QList<ComposedPage> compose(const WillDocument &document, const WillParticulars &particulars);


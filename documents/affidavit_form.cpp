/*
 * Turns a Flat ODF text into an AffidavitForm in one forward pass of a stream reader. The main
 * loop hands each element it knows to a method that reads it through its end tag; styles fill two
 * tables by name, which the rows of the body's tables then look up for widths and alignment.
 * Paragraphs of body, cells and footer share one path: a recursive walk of the inline elements
 * gathers runs tagged with slot and hint, while two flags carry the state of white space from one
 * piece of text to the next. Text that does not parse, or has no blocks, ends in a Failure.
 */
#include "affidavit_form.h"

#include "failure.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>
#include <iterator>

using namespace Qt::StringLiterals;

namespace {

// Elements are matched by namespace URI and local name, so the prefixes the source binds to these
// URIs do not matter.
constexpr QStringView officeNs = u"urn:oasis:names:tc:opendocument:xmlns:office:1.0";
constexpr QStringView styleNs = u"urn:oasis:names:tc:opendocument:xmlns:style:1.0";
constexpr QStringView textNs = u"urn:oasis:names:tc:opendocument:xmlns:text:1.0";
constexpr QStringView tableNs = u"urn:oasis:names:tc:opendocument:xmlns:table:1.0";

struct RoleStyle {
    QStringView style;
    FormRole role;
};
struct SlotStyle {
    QStringView style;
    FormSlot slot;
};

// clang-format off
// paragraph style in the source, what the program takes its paragraphs for
constexpr RoleStyle roleStyles[] = {
    {u"AffTitle",      FormRole::Title},
    {u"AffSubtitle",   FormRole::Subtitle},
    {u"AffHeading",    FormRole::Heading},
    {u"AffBody",       FormRole::Body},
    {u"AffItem",       FormRole::Statement},
    {u"AffField",      FormRole::Field},
    {u"AffPlace",      FormRole::Place},
    {u"AffSigLine",    FormRole::SignatureLine},
    {u"AffSigCaption", FormRole::Caption},
    {u"AffSeal",       FormRole::Seal},
    {u"AffNote",       FormRole::Note},
    {u"AffFooter",     FormRole::Footer},
};
// character style in the source, the blank it marks
constexpr SlotStyle slotStyles[] = {
    {u"TestatorName", FormSlot::TestatorName},
    {u"WillPages",    FormSlot::WillPages},
    {u"SigningDay",   FormSlot::SigningDay},
    {u"SigningMonth", FormSlot::SigningMonth},
    {u"SigningYear",  FormSlot::SigningYear},
};
// clang-format on

constexpr QStringView hintStyle = u"Hint";

// The match is on the exact style name. Parent styles are not followed, so a paragraph in a style
// merely derived from AffField is taken for Body.
FormRole roleOf(QStringView style)
{
    const auto *found = std::find_if(std::begin(roleStyles), std::end(roleStyles),
                                     [&](const RoleStyle &row) { return row.style == style; });
    return found == std::end(roleStyles) ? FormRole::Body : found->role;
}

// No value means the style marks no blank; readInline() then keeps the slot of the span around it.
std::optional<FormSlot> slotOf(QStringView style)
{
    const auto *found = std::find_if(std::begin(slotStyles), std::end(slotStyles),
                                     [&](const SlotStyle &row) { return row.style == style; });
    return found == std::end(slotStyles) ? std::nullopt : std::optional(found->slot);
}

/// A length of the form ("8cm", "3.15in") in centimetres; only the shares of
/// a row's width matter, so a unit not known counts as centimetres.
double centimetres(QStringView length)
{
    // clang-format off
    // unit, centimetres in one
    static constexpr struct { QStringView unit; double cm; } units[] = {
        {u"cm", 1}, {u"mm", 0.1}, {u"in", 2.54}, {u"pt", 2.54 / 72}, {u"pc", 2.54 / 6},
    };
    // clang-format on
    for (const auto &[unit, cm] : units) {
        // No unit here is the ending of another, so their order is free. "3.15in" loses its last
        // two characters and gives 3.15 * 2.54 = 8.001.
        if (length.endsWith(unit))
            return length.chopped(unit.size()).toDouble() * cm;
    }
    return length.toDouble();
}

// Narrower than QChar::isSpace(): a no-break space is not among these, so it is kept as text and
// never collapsed.
bool isXmlSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

/// Reads the form's styles, its footer and its body in one pass: the styles
/// of a table's columns and cells come before the body that uses them.
class FormReader {
public:
    explicit FormReader(const QByteArray &flatOdf)
        : m_xml(flatOdf)
    {
    }

    // Good for one call on a reader, since it uses up the stream and fills m_form as it goes.
    AffidavitForm read()
    {
        bool body = false;
        while (!m_xml.atEnd()) {
            if (m_xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            // Each of these reads its element to its end; any other is gone
            // into: the document, its styles, its master pages.
            if (m_xml.namespaceUri() == styleNs && m_xml.name() == u"style") {
                readStyle();
            } else if (m_xml.namespaceUri() == styleNs && m_xml.name() == u"footer") {
                readFooter();
            } else if (m_xml.namespaceUri() == officeNs && m_xml.name() == u"text") {
                readBody();
                body = true;
            } else if (isParagraph() || isTable()) {
                m_xml.skipCurrentElement(); // outside the body and footer: not the form's
            }
        }
        // Checked before the empty form, so that broken XML is reported with its line and not as a
        // form without text. The methods below just stop at an error, which leaves it to be raised
        // here.
        if (m_xml.hasError())
            throw Failure(
                u"The affidavit's form could not be read: %1 (line %2)."_s.arg(m_xml.errorString())
                    .arg(m_xml.lineNumber()));
        if (!body || m_form.blocks.isEmpty())
            throw Failure(u"The affidavit's form has no text."_s);
        return m_form;
    }

private:
    bool isParagraph() const
    {
        return m_xml.namespaceUri() == textNs && (m_xml.name() == u"p" || m_xml.name() == u"h");
    }
    bool isTable() const { return m_xml.namespaceUri() == tableNs && m_xml.name() == u"table"; }

    QStringView attribute(QStringView ns, QStringView name) const
    {
        // A missing attribute gives an empty view, whose toInt() is 0; callers that need a count
        // raise that to 1.
        return m_xml.attributes().value(ns.toString(), name.toString());
    }

    void readStyle()
    {
        // Name and family are copied because the loop moves the reader on, away from the element
        // that holds these attributes.
        const QString name = attribute(styleNs, u"name").toString();
        const QString family = attribute(styleNs, u"family").toString();
        while (m_xml.readNextStartElement()) {
            if (family == u"table-column" && m_xml.name() == u"table-column-properties")
                m_columnWidths.insert(name, centimetres(attribute(styleNs, u"column-width")));
            else if (family == u"table-cell" && m_xml.name() == u"table-cell-properties")
                m_middleCells.insert(name, attribute(styleNs, u"vertical-align") == u"middle");
            m_xml.skipCurrentElement();
        }
    }

    // Each paragraph found replaces the one before, so of several footer paragraphs the last is
    // kept.
    void readFooter()
    {
        while (m_xml.readNextStartElement()) {
            if (isParagraph())
                m_form.footer = readParagraph();
            else
                m_xml.skipCurrentElement();
        }
    }

    void readBody()
    {
        while (m_xml.readNextStartElement()) {
            if (isParagraph()) {
                // One block of one cell with width 1, not centred, holding this paragraph. As the
                // row's only cell it has the whole share, 1 / 1 of the grid, when it is laid out.
                m_form.blocks.append({{{1, false, {readParagraph()}}}});
            } else if (isTable()) {
                // A fresh list for each table. It is passed by reference so that widths found
                // inside column groups are still there for the rows that follow.
                QList<double> columns;
                readRows(columns);
            } else {
                m_xml.skipCurrentElement();
            }
        }
    }

    /// The rows of a table, or of a group of its rows, each a block.
    void readRows(QList<double> &columns)
    {
        while (m_xml.readNextStartElement()) {
            const QStringView name = m_xml.name();
            if (m_xml.namespaceUri() != tableNs) {
                m_xml.skipCurrentElement();
            } else if (name == u"table-column") {
                const double width
                    = m_columnWidths.value(attribute(tableNs, u"style-name").toString(), 1);
                // One entry is added for each repeat, so that a position in the list is a column
                // of the table: a count of 3 adds the width three times.
                const int repeated
                    = std::max(1, attribute(tableNs, u"number-columns-repeated").toInt());
                for (int i = 0; i < repeated; ++i)
                    columns.append(width);
                m_xml.skipCurrentElement();
            } else if (name == u"table-row") {
                m_form.blocks.append(readRow(columns));
            } else if (name == u"table-rows" || name == u"table-header-rows"
                       || name == u"table-row-group" || name == u"table-columns"
                       || name == u"table-header-columns" || name == u"table-column-group") {
                // These elements only wrap columns or rows, so the same method goes into them with
                // the same list.
                readRows(columns);
            } else {
                m_xml.skipCurrentElement();
            }
        }
    }

    FormBlock readRow(const QList<double> &columns)
    {
        FormBlock row;
        qsizetype column = 0;
        while (m_xml.readNextStartElement()) {
            // This also passes over covered cells, which stand for columns the cell before them
            // spans. With widths 4, 4 and 8, a first cell spanning two takes 4 + 4 and moves on to
            // the third column; counting its covered cell too would push the next cell past its 8.
            if (m_xml.namespaceUri() != tableNs || m_xml.name() != u"table-cell") {
                m_xml.skipCurrentElement();
                continue;
            }
            FormCell cell;
            cell.middle = m_middleCells.value(attribute(tableNs, u"style-name").toString());
            const int spanned = std::max(1, attribute(tableNs, u"number-columns-spanned").toInt());
            // A new cell starts with width 1, which would otherwise be added to the sum.
            cell.width = 0;
            for (int i = 0; i < spanned; ++i, ++column)
                cell.width += columns.value(column, 1);
            while (m_xml.readNextStartElement()) {
                if (isParagraph())
                    cell.paragraphs.append(readParagraph());
                else
                    m_xml.skipCurrentElement();
            }
            row.cells.append(cell);
        }
        return row;
    }

    FormParagraph readParagraph()
    {
        // The style must be read first, while the reader still stands on the paragraph's start
        // tag.
        FormParagraph paragraph{roleOf(attribute(textNs, u"style-name")), {}};
        m_collapsing = true; // white space that opens a paragraph is not its text
        m_lastWasLiteral = false;
        readRuns(paragraph, {}, false);
        // Nor is white space that ends it.
        if (!paragraph.runs.isEmpty() && m_collapsing && !m_lastWasLiteral) {
            // One chop is enough, since collapsing leaves at most one space: "Name:" followed by
            // spaces and a line end was stored as "Name: ". A space, tab or break written as an
            // element is kept, as the literal flag is then set.
            QString &last = paragraph.runs.last().text;
            if (last.endsWith(u' '))
                last.chop(1);
            // The space may have been a run of its own, as after a blank in another slot; without
            // it the run would stay behind empty.
            if (last.isEmpty())
                paragraph.runs.removeLast();
        }
        return paragraph;
    }

    /// The runs up to the end of the element read, in the slot and style the
    /// spans around them give.
    void readRuns(FormParagraph &paragraph, std::optional<FormSlot> slot, bool hint)
    {
        // Each child is read through its own end tag by readInline(), so the first end tag seen
        // here is that of the element this call was made for.
        while (!m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::Characters:
                appendCollapsed(paragraph, m_xml.text(), slot, hint);
                break;
            case QXmlStreamReader::StartElement:
                readInline(paragraph, slot, hint);
                break;
            case QXmlStreamReader::EndElement:
                return;
            default:
                break;
            }
        }
    }

    void readInline(FormParagraph &paragraph, std::optional<FormSlot> slot, bool hint)
    {
        if (m_xml.namespaceUri() != textNs) {
            readRuns(paragraph, slot, hint);
            return;
        }
        // Elements not known below are gone into, so their words stay in the paragraph.
        const QStringView name = m_xml.name();
        if (name == u"span") {
            const QStringView style = attribute(textNs, u"style-name");
            const std::optional<FormSlot> own = slotOf(style);
            // An inner slot replaces the outer one, while a hint holds for everything inside it: a
            // Hint span within a TestatorName span gives a run with both. The view of the style is
            // used up before the call moves the reader.
            readRuns(paragraph, own ? own : slot, hint || style == hintStyle);
        } else if (name == u"s") {
            const int count = std::max(1, attribute(textNs, u"c").toInt());
            appendLiteral(paragraph, QString(count, u' '), slot, hint);
            m_xml.skipCurrentElement();
        } else if (name == u"tab") {
            appendLiteral(paragraph, u"\t"_s, slot, hint);
            m_xml.skipCurrentElement();
        } else if (name == u"line-break") {
            appendLiteral(paragraph, u"\n"_s, slot, hint);
            m_xml.skipCurrentElement();
        } else if (name == u"page-number" || name == u"page-count") {
            // Its text is the word processor's last count, not the program's.
            paragraph.runs.append(
                {{}, name == u"page-number" ? FormSlot::FormPage : FormSlot::FormPages, hint});
            // The field counts as solid text: a space right after it is kept, and the trimming at
            // the paragraph's end leaves its run alone.
            m_lastWasLiteral = true;
            m_collapsing = false;
            m_xml.skipCurrentElement();
        } else {
            readRuns(paragraph, slot, hint);
        }
    }

    /// Character data as the form shows it: each stretch of white space one
    /// space, across the elements it meets.
    void appendCollapsed(FormParagraph &paragraph, QStringView data, std::optional<FormSlot> slot,
                         bool hint)
    {
        QString text;
        for (const QChar c : data) {
            if (!isXmlSpace(c)) {
                text += c;
                m_collapsing = false;
            } else if (!m_collapsing) {
                // The first white character of a stretch makes the space and the rest add nothing,
                // so the space belongs to the run in which the stretch began.
                text += u' ';
                m_collapsing = true;
            }
        }
        // Data that adds nothing, such as indentation at a paragraph's start, must not leave an
        // empty run.
        if (!text.isEmpty()) {
            m_lastWasLiteral = false;
            append(paragraph, text, slot, hint);
        }
    }

    void appendLiteral(FormParagraph &paragraph, const QString &text, std::optional<FormSlot> slot,
                       bool hint)
    {
        // The text skips collapsing, so three spaces asked for by one element stay three.
        append(paragraph, text, slot, hint);
        m_collapsing = false;
        m_lastWasLiteral = true;
    }

    static void append(FormParagraph &paragraph, const QString &text, std::optional<FormSlot> slot,
                       bool hint)
    {
        // Neighbouring text of the same slot and hint becomes one run, so a blank that the source
        // splits over several spans is still a single blank.
        if (!paragraph.runs.isEmpty() && paragraph.runs.last().slot == slot
            && paragraph.runs.last().hint == hint)
            paragraph.runs.last().text += text;
        else
            paragraph.runs.append({text, slot, hint});
    }

    QXmlStreamReader m_xml;
    QHash<QString, double> m_columnWidths; ///< by the style of a table's column
    QHash<QString, bool> m_middleCells; ///< by the style of a table's cell
    AffidavitForm m_form;
    bool m_collapsing = false; ///< the last character data ended in white space
    bool m_lastWasLiteral
        = false; ///< the paragraph so far ends in a space, tab or break of its own
};

} // namespace

// Page fields add nothing here, as their runs have no text. The layout looks for a paragraph's
// first tab in this string to line up its blanks.
QString FormParagraph::text() const
{
    QString text;
    for (const FormRun &run : runs)
        text += run.text;
    return text;
}

AffidavitForm readAffidavitForm(const QByteArray &flatOdf) { return FormReader(flatOdf).read(); }

const AffidavitForm &affidavitForm()
{
    // Initialised once, even if threads meet here. If the reading throws, the form stays unset and
    // the next call tries again.
    static const AffidavitForm form = [] {
        QFile source(u":/affidavit/affidavit.fodt"_s);
        if (!source.open(QIODevice::ReadOnly))
            throw Failure(u"The affidavit's form is missing from the program."_s);
        return readAffidavitForm(source.readAll());
    }();
    return form;
}

#include "paper_pages.h"

#include "paper_page.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QColor blankColour(255, 214, 0, 110);
const QColor noteGround(Qt::white);
const QColor outlineColour(0, 90, 200, 110);

QColor colourOf(PaperMark::Kind kind)
{
    switch (kind) {
    case PaperMark::Kind::Blank:
        return Qt::black;
    case PaperMark::Kind::Condensed:
        return {0, 70, 170};
    case PaperMark::Kind::Refused:
        return {200, 0, 0};
    case PaperMark::Kind::Asked:
        return {170, 90, 0};
    case PaperMark::Kind::Carried:
        return {120, 0, 150};
    }
    return Qt::black;
}

/// The mark of a line cut off at the sheet's edge.
constexpr QStringView cutWords = u"\u2026";

/// Where the column of a line starts, in dots from the printable area's left:
/// its leading spaces at their full width, the rest as condensed.
double columnX(const PaperLine &line, qsizetype column)
{
    if (column <= line.indent)
        return line.spaceWidth * double(column);
    return line.spaceWidth * (double(line.indent) + double(column - line.indent) * line.condensed);
}

/// The height a line's letters take, from the top of its tallest to the foot
/// of its lowest.
std::pair<double, double> letterBand(const PaperLine &line)
{
    const QFontMetricsF metrics(line.font);
    return {line.baseline - metrics.ascent(), line.baseline + metrics.descent()};
}

/// The middle of a line's letters, where a mark beside them is centred.
double middleOf(const PaperLine &line)
{
    const QFontMetricsF body(line.font);
    return line.baseline - (body.ascent() - body.descent()) / 2;
}

/// Where a blank's place ends: at the line's next letter; nothing where none
/// follows.
std::optional<qsizetype> nextLetter(const PaperLine &line, qsizetype column)
{
    for (qsizetype at = column; at < line.text.size(); ++at) {
        if (!line.text.at(at).isSpace())
            return at;
    }
    return std::nullopt;
}

/// How far apart the closest two lines of a page stand; nothing for a page
/// of one line.
double pitchOf(const QList<PaperLine> &lines)
{
    double pitch = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const double apart = lines.at(i).baseline - lines.at(i - 1).baseline;
        if (apart > 0)
            pitch = pitch == 0 ? apart : std::min(pitch, apart);
    }
    return pitch;
}

/// How far across a line too long to print is shown: to the printable area's
/// edge, leaving room on the sheet for the mark of the cut.
double cutAt(QRectF sheet, double printableWidth, const QFont &note)
{
    const QFontMetricsF metrics(note);
    const double mark = metrics.horizontalAdvance(cutWords.toString()) + metrics.height() / 2;
    return std::max(0.0, std::min(printableWidth, sheet.right() - mark));
}

/// Where the letters of a page stand: each line from its first letter to its
/// last, less the places of its blanks, which hold none, and a line too long
/// to print only as far as it is cut off.
QList<QRectF> letterRects(const QList<PaperLine> &lines, const QList<PaperMark> &marks, int page,
                          double cut)
{
    QList<QRectF> rects;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const PaperLine &line = lines.at(index);
        // The stretches of the line between its blanks' places.
        QList<std::pair<qsizetype, qsizetype>> stretches{{0, line.text.size()}};
        for (const PaperMark &mark : marks) {
            if (mark.page != page || mark.line != index || mark.kind != PaperMark::Kind::Blank)
                continue;
            const qsizetype end = nextLetter(line, mark.column).value_or(line.text.size());
            QList<std::pair<qsizetype, qsizetype>> split;
            for (const auto &[from, to] : std::as_const(stretches)) {
                if (mark.column >= to || end <= from) {
                    split.append({from, to});
                    continue;
                }
                if (from < mark.column)
                    split.append({from, mark.column});
                if (end < to)
                    split.append({end, to});
            }
            stretches = split;
        }
        const auto [top, bottom] = letterBand(line);
        const double limit = line.refused == PaperLine::Refusal::TooLong
            ? cut
            : std::numeric_limits<double>::max();
        for (auto [from, to] : std::as_const(stretches)) {
            while (from < to && line.text.at(from).isSpace())
                ++from;
            while (to > from && line.text.at(to - 1).isSpace())
                --to;
            if (from == to)
                continue;
            const double left = columnX(line, from);
            const double right = std::min(columnX(line, to), limit);
            if (right > left)
                rects.append(QRectF(QPointF(left, top), QPointF(right, bottom)));
        }
    }
    return rects;
}

/// The room a page has for marks: the sheet, less the will's letters and the
/// marks placed so far, each kept an eighth of a mark's line apart from the
/// next.
class Room {
public:
    Room(QRectF sheet, QList<QRectF> letters, double markLine)
        : m_sheet(sheet.adjusted(markLine / 8, markLine / 8, -markLine / 8, -markLine / 8))
        , m_taken(std::move(letters))
        , m_markLine(markLine)
        , m_apart(markLine / 8)
    {
    }

    void take(const QRectF &box) { m_taken.append(box); }

    /// Whether a box stands on the sheet clear of everything placed; kept
    /// apart from it unless only touching is asked.
    bool holds(const QRectF &box, bool touching = false) const
    {
        if (!m_sheet.contains(box))
            return false;
        const double apart = touching ? 0 : m_apart;
        const QRectF around = box.adjusted(-apart, -apart, apart, apart);
        return std::none_of(m_taken.cbegin(), m_taken.cend(),
                            [&](const QRectF &taken) { return taken.intersects(around); });
    }

    /// The best place within reach of anchor for a box of one of the sizes
    /// (a sentence set at several widths): after the anchor or under it
    /// rather than before it or over it, near rather than far, and on few
    /// lines rather than many. Nothing where none fits.
    std::optional<QRectF> nearest(const QRectF &anchor, const QList<QSizeF> &sizes,
                                  double reach) const
    {
        std::optional<QRectF> best;
        double bestCost = 0;
        for (const QSizeF &size : sizes) {
            QList<double> tops{anchor.top(),
                               anchor.center().y() - size.height() / 2,
                               anchor.bottom() + m_apart,
                               anchor.top() - m_apart - size.height(),
                               m_sheet.top(),
                               m_sheet.bottom() - size.height()};
            for (const QRectF &taken : m_taken)
                tops << taken.bottom() + m_apart << taken.top() - m_apart - size.height();
            for (const double top : std::as_const(tops)) {
                if (top < m_sheet.top() || top + size.height() > m_sheet.bottom())
                    continue;
                const double above = std::max(0.0, anchor.top() - (top + size.height()));
                const double down = std::max(0.0, top - anchor.bottom());
                if (above + down > reach)
                    continue;
                for (const auto &[left, right] : freeAcross(top, top + size.height())) {
                    if (right - left < size.width())
                        continue;
                    const double x = std::clamp(anchor.left(), left, right - size.width());
                    const double aside
                        = std::max({0.0, x - anchor.right(), anchor.left() - (x + size.width())});
                    // A note is read after its line: above the line counts a
                    // little further than below it, and before its first
                    // letter a line further than after its last.
                    const double before = x + size.width() <= anchor.left() ? m_markLine : 0;
                    const double cost = 1.5 * above + down + aside / 4 + before + size.height();
                    if (!best || cost < bestCost) {
                        best = QRectF(QPointF(x, top), size);
                        bestCost = cost;
                    }
                }
            }
        }
        return best;
    }

private:
    /// The stretches across the sheet that nothing placed stands in between
    /// two heights, left to right.
    QList<std::pair<double, double>> freeAcross(double top, double bottom) const
    {
        QList<std::pair<double, double>> taken;
        for (const QRectF &box : m_taken) {
            if (box.top() - m_apart < bottom && box.bottom() + m_apart > top)
                taken.append({box.left() - m_apart, box.right() + m_apart});
        }
        std::sort(taken.begin(), taken.end());
        QList<std::pair<double, double>> free;
        double from = m_sheet.left();
        for (const auto &[left, right] : std::as_const(taken)) {
            if (left > from)
                free.append({from, std::min(left, m_sheet.right())});
            from = std::max(from, right);
        }
        if (from < m_sheet.right())
            free.append({from, m_sheet.right()});
        return free;
    }

    QRectF m_sheet;
    QList<QRectF> m_taken;
    double m_markLine;
    double m_apart;
};

} // namespace

PaperPages::PaperPages(QWidget *parent)
    : QWidget(parent)
{
    setBackgroundRole(QPalette::Dark);
    setAutoFillBackground(true);
}

void PaperPages::setWill(const PaperLayout &layout, const QList<PaperMark> &marks, QSizeF paper,
                         QPointF origin)
{
    m_layout = layout;
    m_marks = marks;
    m_paper = paper;
    m_origin = origin;
    relayout();
}

void PaperPages::setDocumentName(const QString &name)
{
    m_documentName = name;
    relayout();
}

void PaperPages::setScale(double scale)
{
    m_scale = scale;
    relayout();
}

void PaperPages::setOutlined(const QList<std::pair<int, int>> &lines)
{
    if (m_outlined == lines)
        return;
    m_outlined = lines;
    update();
}

QList<QRectF> PaperPages::pageRects() const
{
    QList<QRectF> rects;
    const QSizeF paper = m_paper * m_scale;
    double top = gap;
    for (qsizetype i = 0; i < m_layout.pages.size(); ++i) {
        rects.append(QRectF(QPointF((width() - paper.width()) / 2, top), paper));
        top += paper.height() + gap;
    }
    return rects;
}

QRectF PaperPages::sheet() const { return QRectF(-m_origin, m_paper); }

QRectF PaperPages::lineRect(int page, int line) const
{
    const QList<QRectF> rects = pageRects();
    if (page < 0 || page >= rects.size() || line < 0 || line >= m_layout.pages.at(page).size())
        return {};
    const PaperLine &paperLine = m_layout.pages.at(page).at(line);
    const QFontMetricsF metrics(paperLine.font);
    const QRectF dots(0, paperLine.baseline - metrics.ascent(), m_paper.width() - 2 * m_origin.x(),
                      metrics.ascent() + metrics.descent());
    return QRectF(rects.at(page).topLeft() + (m_origin + dots.topLeft()) * m_scale,
                  dots.size() * m_scale);
}

QRectF PaperPages::characterRect(int page, int line, int column) const
{
    const QRectF band = lineRect(page, line);
    if (band.isEmpty())
        return {};
    const PaperLine &paperLine = m_layout.pages.at(page).at(line);
    const QFontMetricsF metrics(paperLine.font);
    const QString &text = paperLine.text;
    const qsizetype at = std::clamp<qsizetype>(column, 0, text.size());
    // Painted as the paper is: the leading spaces as they are, the rest of a
    // condensed line narrowed.
    const auto leftOf = [&](qsizetype index) {
        if (paperLine.condensed == 1.0 || index <= paperLine.indent)
            return metrics.horizontalAdvance(text.left(index));
        return paperLine.spaceWidth * double(paperLine.indent)
            + metrics.horizontalAdvance(text.mid(paperLine.indent, index - paperLine.indent))
            * paperLine.condensed;
    };
    const double left = leftOf(at);
    const double width
        = at < text.size() ? leftOf(at + 1) - left : std::max(paperLine.spaceWidth, 1.0);
    return QRectF(band.left() + left * m_scale, band.top(), width * m_scale, band.height());
}

std::pair<int, int> PaperPages::characterAt(int page, QPointF point) const
{
    if (page < 0 || page >= m_layout.pages.size() || m_layout.pages.at(page).isEmpty())
        return {0, 0};
    const QList<PaperLine> &lines = m_layout.pages.at(page);
    int line = 0;
    double nearest = std::numeric_limits<double>::max();
    for (int index = 0; index < lines.size(); ++index) {
        const double apart = std::abs(lineRect(page, index).center().y() - point.y());
        if (apart < nearest) {
            nearest = apart;
            line = index;
        }
    }
    int column = 0;
    nearest = std::numeric_limits<double>::max();
    for (int index = 0; index <= lines.at(line).text.size(); ++index) {
        const double apart = std::abs(characterRect(page, line, index).left() - point.x());
        if (apart < nearest) {
            nearest = apart;
            column = index;
        }
    }
    return {line, column};
}

void PaperPages::goTo(int page, int line, int column)
{
    if (page < 0)
        page = int(m_accessible.size()) + page;
    if (page < 0 || page >= m_accessible.size())
        return;
    PaperPage *to = m_accessible.at(page);
    to->setCaretAt(line, column);
    to->setFocus(Qt::OtherFocusReason);
    emit pageEntered(page, line);
}

QFont PaperPages::noteFont(const QList<PaperLine> &lines) const
{
    // The closest two lines of the page stand: a mark no taller keeps clear
    // of the marks of the lines above and below it.
    double pitch = pitchOf(lines);
    if (pitch == 0 && !lines.isEmpty())
        pitch = QFontMetricsF(lines.first().font).lineSpacing();
    QFont note = font();
    note.setBold(false);
    note.setItalic(true);
    const double wanted = 11.0 / std::max(m_scale, 1e-6);
    note.setPixelSize(
        std::max(1, int(std::floor(pitch > 0 ? std::min(wanted, pitch * 0.7) : wanted))));
    return note;
}

QList<PaperPages::PlacedMark> PaperPages::placeMarks(const QList<PaperLine> &lines,
                                                     const QList<PaperMark> &marks, int page,
                                                     QRectF sheet, double printableWidth,
                                                     const QFont &note)
{
    const QFontMetricsF metrics(note);
    const double height = metrics.height();
    const double cut = cutAt(sheet, printableWidth, note);
    Room room(sheet, letterRects(lines, marks, page, cut), height);
    QList<PlacedMark> placed;
    const auto place = [&](const PlacedMark &mark) {
        room.take(mark.box);
        placed.append(mark);
    };

    // How near its line a mark's sentence must stand to be read as its own:
    // beside it, or no further than two lines and a half above or below.
    const double pitch = pitchOf(lines);
    const double reach = 2.5 * (pitch > 0 ? pitch : height);
    // A sentence set at several widths, on one line first, then narrower and
    // taller, for margins and the ends of short lines; never on more than
    // three lines, which a glance no longer takes in.
    const auto sizesOf = [&](const QString &words) {
        QList<QSizeF> sizes;
        for (const double share : {1.0, 1.0 / 2, 1.0 / 3, 1.0 / 4, 1.0 / 6}) {
            const QRectF set = metrics.boundingRect(QRectF(0, 0, sheet.width() * share, 1e9),
                                                    Qt::TextWordWrap, words);
            const QSizeF size(std::ceil(set.width()) + height / 4, std::ceil(set.height()));
            if (size.height() <= 3.5 * metrics.lineSpacing() && !sizes.contains(size))
                sizes.append(size);
        }
        return sizes;
    };
    // A mark's sentence near its line, else its box's name in the room
    // nearest to it.
    const auto setDown = [&](qsizetype index, const QString &sentence, const QRectF &anchor) {
        const PaperMark &mark = marks.at(index);
        if (const auto box = room.nearest(anchor, sizesOf(sentence), reach)) {
            place({index, *box, sentence});
            return;
        }
        const QString shortened = mark.shortened();
        if (const auto box = room.nearest(anchor, sizesOf(shortened), sheet.height()))
            place({index, *box, shortened, true});
    };
    // Where a line's letters stand, or the line itself where it has none.
    const auto anchorOf = [&](int index) {
        const PaperLine &line = lines.at(index);
        const auto [top, bottom] = letterBand(line);
        QRectF anchor;
        for (const QRectF &letters : letterRects({line}, {}, 0, cut))
            anchor |= letters;
        if (anchor.isNull())
            anchor = QRectF(QPointF(0, top), QPointF(printableWidth, bottom));
        return anchor;
    };

    // Blanks first, a line at a time, left to right, each in its place.
    QList<qsizetype> blanks;
    for (qsizetype i = 0; i < marks.size(); ++i) {
        if (marks.at(i).page == page && marks.at(i).kind == PaperMark::Kind::Blank)
            blanks << i;
    }
    std::stable_sort(blanks.begin(), blanks.end(), [&](qsizetype a, qsizetype b) {
        return std::pair(marks.at(a).line, marks.at(a).column)
            < std::pair(marks.at(b).line, marks.at(b).column);
    });
    QList<std::pair<qsizetype, QRectF>> aside; // blanks whose words stand elsewhere
    for (const qsizetype index : std::as_const(blanks)) {
        const PaperMark &mark = marks.at(index);
        const PaperLine &line = lines.at(mark.line);
        const double top = middleOf(line) - height / 2;
        const double left = columnX(line, mark.column);
        const std::optional<qsizetype> next = nextLetter(line, mark.column);
        const double right = next ? columnX(line, *next) : sheet.right();
        const auto inPlace = [&](const QString &words) {
            const QRectF box(left, top, metrics.horizontalAdvance(words) + line.spaceWidth / 2,
                             height);
            return box.right() <= right && room.holds(box, true) ? std::optional(box)
                                                                 : std::nullopt;
        };
        if (const auto box = inPlace(mark.words)) {
            place({index, *box, mark.words});
            continue;
        }
        if (const auto box = mark.shortWords.isEmpty() ? std::nullopt : inPlace(mark.shortWords)) {
            place({index, *box, mark.shortWords});
            continue;
        }
        const QRectF where(left, top, std::min(right, sheet.right()) - left, height);
        if (where.width() > 0 && room.holds(where, true))
            place({index, where, {}});
        aside.append({index, where});
    }

    // A line too long to print is cut off, the cut marked beyond it, in the
    // colour of its refusal.
    for (qsizetype index = 0; index < lines.size(); ++index) {
        if (lines.at(index).refused != PaperLine::Refusal::TooLong)
            continue;
        const auto refusal = std::find_if(marks.cbegin(), marks.cend(), [&](const PaperMark &mark) {
            return mark.page == page && mark.line == index && mark.kind == PaperMark::Kind::Refused;
        });
        if (refusal == marks.cend())
            continue;
        const QRectF box(cut, middleOf(lines.at(index)) - height / 2,
                         metrics.horizontalAdvance(cutWords.toString()), height);
        if (room.holds(box, true))
            place({refusal - marks.cbegin(), box, cutWords.toString()});
    }

    // The words of blanks set aside, near their place; then the other marks
    // near their line.
    for (const auto &[index, where] : std::as_const(aside))
        setDown(index, marks.at(index).words, where);
    for (qsizetype index = 0; index < marks.size(); ++index) {
        const PaperMark &mark = marks.at(index);
        if (mark.page == page && mark.kind != PaperMark::Kind::Blank)
            setDown(index, mark.sentence(), anchorOf(mark.line));
    }
    return placed;
}

QList<PaperPages::PlacedMark> PaperPages::placedMarks(int page) const
{
    return m_placed.value(page);
}

QList<QRectF> PaperPages::textRects(int page) const
{
    if (page < 0 || page >= m_layout.pages.size())
        return {};
    const QList<PaperLine> &lines = m_layout.pages.at(page);
    return letterRects(lines, m_marks, page, cutAt(sheet(), printableWidth(), noteFont(lines)));
}

double PaperPages::printableWidth() const { return m_paper.width() - 2 * m_origin.x(); }

void PaperPages::relayout()
{
    const QList<QRectF> rects = pageRects();
    const int paperWidth = int(std::ceil(m_paper.width() * m_scale)) + 2 * gap;
    const int height = rects.isEmpty() ? 0 : int(std::ceil(rects.last().bottom())) + gap;
    setMinimumSize(paperWidth, height);
    resize(std::max(paperWidth, parentWidget() ? parentWidget()->width() : paperWidth), height);
    // The marks are placed once for the scale, not at each paint.
    m_placed.clear();
    for (qsizetype page = 0; page < m_layout.pages.size(); ++page) {
        const QList<PaperLine> &lines = m_layout.pages.at(page);
        m_placed.append(
            placeMarks(lines, m_marks, int(page), sheet(), printableWidth(), noteFont(lines)));
    }
    // One page for the keyboard and assistive technology over each page of
    // the will, and an object for each mark where it is drawn.
    while (m_accessible.size() > rects.size())
        delete m_accessible.takeLast();
    while (m_accessible.size() < rects.size()) {
        auto *page = new PaperPage(int(m_accessible.size()), this);
        connect(page, &PaperPage::leaveFor, this, &PaperPages::goTo);
        connect(page, &PaperPage::caretMoved, this,
                [this, page](QRect rect) { emit caretMoved(rect.translated(page->pos())); });
        page->show();
        m_accessible.append(page);
    }
    const QList<QRectF> placedPages = pageRects();
    const QPointF origin = m_origin * m_scale;
    for (qsizetype i = 0; i < placedPages.size(); ++i) {
        PaperPage *page = m_accessible.at(i);
        page->setGeometry(placedPages.at(i).toAlignedRect());
        page->setAccessibleName(
            m_documentName.isEmpty()
                ? u"Page %1 of %2"_s.arg(i + 1).arg(placedPages.size())
                : u"%1, page %2 of %3"_s.arg(m_documentName).arg(i + 1).arg(placedPages.size()));
        QStringList lines;
        for (const PaperLine &line : m_layout.pages.at(i))
            lines << line.text;
        page->setLines(lines);
        // Each mark once, in the order of its lines, where it is drawn: a
        // blank's place and its words where they stand apart from it.
        QList<qsizetype> onThePage;
        for (qsizetype index = 0; index < m_marks.size(); ++index) {
            if (m_marks.at(index).page == i)
                onThePage << index;
        }
        std::stable_sort(onThePage.begin(), onThePage.end(), [this](qsizetype a, qsizetype b) {
            return m_marks.at(a).line < m_marks.at(b).line;
        });
        qDeleteAll(page->findChildren<PaperPageMark *>(Qt::FindDirectChildrenOnly));
        QStringList marks;
        for (const qsizetype index : std::as_const(onThePage)) {
            const PaperMark &mark = m_marks.at(index);
            QRectF drawn;
            for (const PlacedMark &placed : m_placed.value(i)) {
                if (placed.mark == index)
                    drawn = drawn.united(placed.box);
            }
            marks << mark.spoken();
            auto *object = new PaperPageMark(page);
            object->setAttribute(Qt::WA_TransparentForMouseEvents);
            object->setFocusPolicy(Qt::NoFocus);
            object->setGeometry(
                QRectF(origin + drawn.topLeft() * m_scale, drawn.size() * m_scale).toAlignedRect());
            object->setAccessibleName(mark.spoken());
            object->setAccessibleDescription(
                u"Line %1: %2"_s.arg(mark.line + 1).arg(lines.value(mark.line).trimmed()));
            object->show();
        }
        page->marks = marks.join(u'\n');
    }
    update();
}

void PaperPages::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QList<QRectF> rects = pageRects();
    const QPointF origin = m_origin * m_scale;
    for (qsizetype index = 0; index < rects.size(); ++index) {
        const QRectF &paper = rects.at(index);
        if (!paper.intersects(event->rect()))
            continue;
        painter.fillRect(paper.translated(2, 2), QColor(0, 0, 0, 60));
        painter.fillRect(paper, Qt::white);
        // Nothing past the sheet, and a line too long to print only as far
        // as its cut.
        const QList<PaperLine> &lines = m_layout.pages.at(index);
        const double cut = cutAt(sheet(), printableWidth(), noteFont(lines));
        QRegion shown(sheet().toAlignedRect());
        for (const PaperLine &line : lines) {
            if (line.refused == PaperLine::Refusal::TooLong) {
                const auto [top, bottom] = letterBand(line);
                shown
                    -= QRectF(QPointF(cut, top), QPointF(sheet().right(), bottom)).toAlignedRect();
            }
        }
        const auto onThePaper = [&] {
            painter.save();
            painter.translate(paper.topLeft() + origin);
            painter.scale(m_scale, m_scale);
            painter.setClipRegion(shown);
        };
        // The paper's own painting, then what only the screen shows: the
        // lines of the box with the keyboard, lightly, under the marks.
        onThePaper();
        QtPrinterPort::paintPage(painter, lines);
        painter.restore();
        painter.setPen(QPen(outlineColour, 1.5));
        painter.setBrush(Qt::NoBrush);
        for (const auto &[page, line] : std::as_const(m_outlined)) {
            const QRectF rect = lineRect(page, line);
            if (page == index && !rect.isEmpty())
                painter.drawRoundedRect(rect.adjusted(-3, -2, 3, 2), 3, 3);
        }
        onThePaper();
        paintMarks(painter, int(index));
        painter.restore();
    }
}

void PaperPages::paintMarks(QPainter &painter, int page)
{
    const QList<PaperLine> &lines = m_layout.pages.at(page);
    const QFont note = noteFont(lines);
    // A line Print would refuse is painted red.
    for (const PaperMark &mark : std::as_const(m_marks)) {
        if (mark.page == page && mark.kind == PaperMark::Kind::Refused
            && lines.at(mark.line).refused != PaperLine::Refusal::None) {
            painter.setPen(colourOf(PaperMark::Kind::Refused));
            QtPrinterPort::paintLine(painter, lines.at(mark.line));
        }
    }
    painter.setClipRect(sheet());
    painter.setFont(note);
    for (const PlacedMark &placed : m_placed.value(page)) {
        const PaperMark &mark = m_marks.at(placed.mark);
        if (mark.kind == PaperMark::Kind::Blank) {
            painter.fillRect(placed.box, blankColour);
            painter.setPen(colourOf(mark.kind));
            painter.drawText(placed.box, Qt::AlignCenter | Qt::TextWordWrap, placed.words);
            continue;
        }
        painter.fillRect(placed.box, noteGround);
        painter.setPen(colourOf(mark.kind));
        painter.drawText(placed.box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, placed.words);
    }
}

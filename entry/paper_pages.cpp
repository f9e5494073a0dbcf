#include "paper_pages.h"

#include "paper_page_accessible.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QColor blankColour(255, 214, 0, 110);
const QColor noteGround(255, 255, 255, 225);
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

/// The first of the placed boxes that the box meets, or nothing.
const QRectF *meets(const QRectF &box, const QList<PaperPages::PlacedMark> &placed)
{
    for (const PaperPages::PlacedMark &other : placed) {
        if (other.box.intersects(box))
            return &other.box;
    }
    return nullptr;
}

/// Moves a box down past every placed box it meets; where that takes it off
/// the sheet, up from where it started instead.
QRectF clear(QRectF box, const QList<PaperPages::PlacedMark> &placed, const QRectF &sheet)
{
    const QRectF start = box;
    while (const QRectF *other = meets(box, placed))
        box.moveTop(other->bottom() + 0.5);
    if (box.bottom() <= sheet.bottom())
        return box;
    box = start;
    box.moveBottom(std::min(box.bottom(), sheet.bottom()));
    while (const QRectF *other = meets(box, placed))
        box.moveBottom(other->top() - 0.5);
    return box;
}

} // namespace

PaperPages::PaperPages(QWidget *parent)
    : QWidget(parent)
{
    PaperPage::installAccessibility();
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

QFont PaperPages::noteFont(const QList<PaperLine> &lines) const
{
    // The closest two lines of the page stand: a mark no taller keeps clear
    // of the marks of the lines above and below it.
    double pitch = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const double apart = lines.at(i).baseline - lines.at(i - 1).baseline;
        if (apart > 0)
            pitch = pitch == 0 ? apart : std::min(pitch, apart);
    }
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
    QList<PlacedMark> placed;
    QList<PlacedMark> aside; // blanks that did not fit their line, placed last

    // The middle of a line's letters, where a blank's mark is centred.
    const auto middle = [&](const PaperLine &line) {
        const QFontMetricsF body(line.font);
        return line.baseline - (body.ascent() - body.descent()) / 2;
    };

    // Blanks, a line at a time, left to right. A blank's place runs from its
    // column to the next letter of the line: its mark stands there where its
    // words fit, else its short words; else it goes aside, past the end of
    // the line's text, with a leader back to its place, or where even that
    // has no room, under the line at the sheet's edge.
    QList<qsizetype> blanks;
    for (qsizetype i = 0; i < marks.size(); ++i) {
        if (marks.at(i).page == page && marks.at(i).kind == PaperMark::Kind::Blank)
            blanks << i;
    }
    std::stable_sort(blanks.begin(), blanks.end(), [&](qsizetype a, qsizetype b) {
        return std::pair(marks.at(a).line, marks.at(a).column)
            < std::pair(marks.at(b).line, marks.at(b).column);
    });
    for (qsizetype first = 0; first < blanks.size();) {
        const int lineIndex = marks.at(blanks.at(first)).line;
        qsizetype end = first;
        while (end < blanks.size() && marks.at(blanks.at(end)).line == lineIndex)
            ++end;
        const PaperLine &line = lines.at(lineIndex);
        const double top = middle(line) - height / 2;
        const double space = line.spaceWidth;
        qsizetype textEnd = line.text.size();
        while (textEnd > 0 && line.text.at(textEnd - 1).isSpace())
            --textEnd;
        double asideFrom = double(textEnd + 1) * space;
        for (qsizetype k = first; k < end; ++k) {
            const PaperMark &mark = marks.at(blanks.at(k));
            qsizetype next = mark.column;
            while (next < line.text.size() && line.text.at(next).isSpace())
                ++next;
            const double left = space * double(mark.column);
            const double room = next >= line.text.size() ? sheet.right() - left
                                                         : space * double(next - mark.column);
            const auto width = [&](const QString &words) {
                return metrics.horizontalAdvance(words) + space / 2;
            };
            if (width(mark.words) <= room) {
                placed.append(
                    {blanks.at(k), QRectF(left, top, width(mark.words), height), mark.words, {}});
                continue;
            }
            if (!mark.shortWords.isEmpty() && width(mark.shortWords) <= room) {
                placed.append({blanks.at(k),
                               QRectF(left, top, width(mark.shortWords), height),
                               mark.shortWords,
                               {}});
                continue;
            }
            const QString words = mark.shortWords.isEmpty() ? mark.words : mark.shortWords;
            // The leader runs under the line's letters, never through them:
            // a line through words reads as words struck out.
            const QPointF from(left, line.baseline + QFontMetricsF(line.font).descent() / 2);
            QRectF box(asideFrom, top, width(words), height);
            if (box.right() > sheet.right()) {
                box.moveRight(sheet.right());
                box.moveTop(line.baseline + QFontMetricsF(line.font).descent());
            } else {
                asideFrom = box.right() + space / 2;
            }
            aside.append(
                {blanks.at(k), box, words, QLineF(from, QPointF(box.left(), box.center().y()))});
        }
        first = end;
    }

    // The other marks under their line, wrapped to the printable width.
    for (qsizetype i = 0; i < marks.size(); ++i) {
        const PaperMark &mark = marks.at(i);
        if (mark.page != page || mark.kind == PaperMark::Kind::Blank)
            continue;
        const PaperLine &line = lines.at(mark.line);
        const QRectF wrapped
            = metrics.boundingRect(QRectF(0, 0, printableWidth, 1e6), Qt::TextWordWrap, mark.words);
        const double width = std::min(printableWidth, std::ceil(wrapped.width()) + 2);
        QRectF box(printableWidth - width, line.baseline + QFontMetricsF(line.font).descent(),
                   width, std::ceil(wrapped.height()));
        placed << PlacedMark{i, clear(box, placed, sheet), mark.words, {}};
    }
    for (PlacedMark &mark : aside) {
        const QRectF box = clear(mark.box, placed, sheet);
        mark.leader.setP2(QPointF(box.left(), box.center().y()));
        mark.box = box;
        placed << mark;
    }
    return placed;
}

QList<PaperPages::PlacedMark> PaperPages::placedMarks(int page) const
{
    if (page < 0 || page >= m_layout.pages.size())
        return {};
    const QList<PaperLine> &lines = m_layout.pages.at(page);
    return placeMarks(lines, m_marks, page, sheet(), m_paper.width() - 2 * m_origin.x(),
                      noteFont(lines));
}

void PaperPages::relayout()
{
    const QList<QRectF> rects = pageRects();
    const int paperWidth = int(std::ceil(m_paper.width() * m_scale)) + 2 * gap;
    const int height = rects.isEmpty() ? 0 : int(std::ceil(rects.last().bottom())) + gap;
    setMinimumSize(paperWidth, height);
    resize(std::max(paperWidth, parentWidget() ? parentWidget()->width() : paperWidth), height);
    // One accessible page for each page of the will.
    while (m_accessible.size() > rects.size())
        delete m_accessible.takeLast();
    while (m_accessible.size() < rects.size()) {
        auto *page = new PaperPage(this);
        page->setAttribute(Qt::WA_TransparentForMouseEvents);
        page->show();
        m_accessible.append(page);
    }
    const QList<QRectF> placed = pageRects();
    for (qsizetype i = 0; i < placed.size(); ++i) {
        PaperPage *page = m_accessible.at(i);
        page->setGeometry(placed.at(i).toAlignedRect());
        page->setAccessibleName(u"Page %1 of %2"_s.arg(i + 1).arg(placed.size()));
        QStringList lines;
        for (const PaperLine &line : m_layout.pages.at(i))
            lines << line.text;
        page->lines = lines.join(u'\n');
        QStringList marks;
        for (const PaperMark &mark : std::as_const(m_marks)) {
            if (mark.page == i)
                marks << mark.inWords();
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
        painter.save();
        painter.translate(paper.topLeft() + origin);
        painter.scale(m_scale, m_scale);
        // The paper's own painting, then what only the screen shows.
        QtPrinterPort::paintPage(painter, m_layout.pages.at(index));
        paintMarks(painter, int(index));
        painter.restore();
    }
    // The lines of the box with the keyboard, lightly.
    painter.setPen(QPen(outlineColour, 1.5));
    painter.setBrush(Qt::NoBrush);
    for (const auto &[page, line] : std::as_const(m_outlined)) {
        const QRectF rect = lineRect(page, line);
        if (!rect.isEmpty())
            painter.drawRoundedRect(rect.adjusted(-3, -2, 3, 2), 3, 3);
    }
}

void PaperPages::paintMarks(QPainter &painter, int page)
{
    const QList<PaperLine> &lines = m_layout.pages.at(page);
    const QFont note = noteFont(lines);
    // A line Print would refuse is painted red under its mark.
    for (const PaperMark &mark : std::as_const(m_marks)) {
        if (mark.page == page && mark.kind == PaperMark::Kind::Refused
            && lines.at(mark.line).refused != PaperLine::Refusal::None) {
            painter.setPen(colourOf(PaperMark::Kind::Refused));
            QtPrinterPort::paintLine(painter, lines.at(mark.line));
        }
    }
    painter.setFont(note);
    for (const PlacedMark &placed :
         placeMarks(lines, m_marks, page, sheet(), m_paper.width() - 2 * m_origin.x(), note)) {
        const PaperMark &mark = m_marks.at(placed.mark);
        if (mark.kind == PaperMark::Kind::Blank) {
            painter.fillRect(placed.box, blankColour);
            if (!placed.leader.isNull()) {
                const QPointF elbow(placed.leader.p2().x(), placed.leader.p1().y());
                painter.setPen(QPen(QColor(150, 110, 0), 0, Qt::DotLine));
                painter.drawPolyline(QList<QPointF>{placed.leader.p1(), elbow, placed.leader.p2()});
            }
            painter.setPen(colourOf(mark.kind));
            painter.drawText(placed.box, Qt::AlignCenter, placed.words);
            continue;
        }
        painter.fillRect(placed.box, noteGround);
        painter.setPen(colourOf(mark.kind));
        painter.drawText(placed.box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, placed.words);
    }
}

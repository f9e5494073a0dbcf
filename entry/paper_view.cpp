#include "paper_view.h"

#include "default_paper.h"
#include "print_run.h"
#include "will_doubts.h"
#include "will_documents.h"
#include "will_particulars_model.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

/// Screen pixels between pages, and round them.
constexpr int gap = 12;
/// The narrowest the view is made beside its window: a page is still a page.
constexpr int narrowest = 260;
/// How long after the view is shown an activation counts as the platform's,
/// not the user's.
constexpr qint64 handedFocusWithin = 1500;

const QColor blankColour(255, 214, 0, 110);
const QColor noteColour(0, 70, 170);
const QColor refusedColour(200, 0, 0);
const QColor askedColour(170, 90, 0);

/// A page of the view as assistive technology meets it: a document whose
/// text is the page's lines, in order.
class PaperPage final : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;
    QString lines;
};

class PaperPageAccessible final : public QAccessibleWidget {
public:
    explicit PaperPageAccessible(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::Document)
    {
    }
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value || kind == QAccessible::Description)
            return static_cast<PaperPage *>(widget())->lines;
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface *paperPageFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("PaperPage") && object->isWidgetType())
        return new PaperPageAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

/// The pages, one under the other, painted as the paper has them, with the
/// marks over them.
class PaperView::Pages final : public QWidget {
public:
    explicit Pages(PaperView &view)
        : QWidget(nullptr)
        , m_view(view)
    {
        static const bool installed = [] {
            QAccessible::installFactory(paperPageFactory);
            return true;
        }();
        Q_UNUSED(installed);
        setBackgroundRole(QPalette::Dark);
        setAutoFillBackground(true);
    }

    /// Where each page stands, in this widget's pixels.
    QList<QRectF> pageRects() const
    {
        QList<QRectF> rects;
        const double scale = m_view.scale();
        const QSizeF paper = m_view.paperSize() * scale;
        double top = gap;
        for (qsizetype i = 0; i < m_view.m_layout.pages.size(); ++i) {
            rects.append(QRectF(QPointF((width() - paper.width()) / 2, top), paper));
            top += paper.height() + gap;
        }
        return rects;
    }

    void relayout()
    {
        const QList<QRectF> rects = pageRects();
        const double scale = m_view.scale();
        const int paperWidth = int(std::ceil(m_view.paperSize().width() * scale)) + 2 * gap;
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
            for (const PaperLine &line : m_view.m_layout.pages.at(i))
                lines << line.text;
            page->lines = lines.join(u'\n');
        }
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QList<QRectF> rects = pageRects();
        const double scale = m_view.scale();
        const QPointF origin = m_view.printableOrigin() * scale;
        for (qsizetype index = 0; index < rects.size(); ++index) {
            const QRectF &paper = rects.at(index);
            if (!paper.intersects(event->rect()))
                continue;
            painter.fillRect(paper.translated(2, 2), QColor(0, 0, 0, 60));
            painter.fillRect(paper, Qt::white);
            painter.save();
            painter.translate(paper.topLeft() + origin);
            painter.scale(scale, scale);
            // The paper's own painting, then what only the screen shows.
            QtPrinterPort::paintPage(painter, m_view.m_layout.pages.at(index));
            paintMarks(painter, int(index), scale);
            painter.restore();
        }
    }

private:
    void paintMarks(QPainter &painter, int page, double scale)
    {
        // Notes are read on the screen: their letters keep one size there,
        // whatever the zoom, on a ground that keeps them legible over the text.
        QFont small = font();
        small.setPixelSize(std::max(1, qRound(11.0 / scale)));
        small.setBold(false);
        small.setItalic(true);
        const QFontMetricsF note(small);
        const double right = m_view.paperSize().width() - 2 * m_view.printableOrigin().x();
        const auto drawNote = [&](const QString &words, double bottom, const QColor &colour) {
            const double width = note.horizontalAdvance(words);
            const QRectF box(std::max(0.0, right - width), bottom - note.height(), width,
                             note.height());
            painter.fillRect(box, QColor(255, 255, 255, 220));
            painter.setPen(colour);
            painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, words);
        };
        const QList<PaperLine> &lines = m_view.m_layout.pages.at(page);
        for (const Mark &mark : m_view.m_marks) {
            if (mark.page != page)
                continue;
            const PaperLine &line = lines.at(mark.line);
            const QFontMetricsF metrics(line.font);
            const double above = line.baseline - metrics.ascent();
            painter.setFont(small);
            switch (mark.kind) {
            case Mark::Kind::Blank: {
                const double width = std::max(line.spaceWidth * 12,
                                              note.horizontalAdvance(mark.words) + line.spaceWidth);
                const QRectF place(line.spaceWidth * double(mark.column), above, width,
                                   metrics.ascent() + metrics.descent());
                painter.fillRect(place, blankColour);
                painter.setPen(Qt::black);
                painter.drawText(place, Qt::AlignCenter, mark.words);
                break;
            }
            case Mark::Kind::Condensed:
                drawNote(mark.words, line.baseline + metrics.descent() + note.height(),
                         noteColour);
                break;
            case Mark::Kind::Refused:
                painter.setPen(refusedColour);
                QtPrinterPort::paintLine(painter, line);
                painter.setFont(small);
                drawNote(mark.words, line.baseline + metrics.descent() + note.height(),
                         refusedColour);
                break;
            case Mark::Kind::Asked:
                drawNote(mark.words, line.baseline + metrics.descent() + note.height(), askedColour);
                break;
            }
        }
    }

    PaperView &m_view;
    QList<PaperPage *> m_accessible;
};

PaperView::PaperView(const WillTypeRow &row, const WillParticularsModel &particulars,
                     PaperSource &paper, const ReferenceFontSource &referenceFont,
                     QWidget *entryWindow)
    : QWidget(nullptr)
    , m_row(row)
    , m_particulars(particulars)
    , m_referenceFont(referenceFont)
    , m_entryWindow(entryWindow)
    , m_document(willDocument(row.type))
    , m_scroll(new QScrollArea(this))
    , m_pages(new Pages(*this))
    , m_notes(new QLabel(this))
    , m_status(new QLabel(this))
{
    setObjectName(u"PaperView"_s);
    // A window of its own beside the data-entry window, never a dialog over
    // it; it leaves the keyboard where the person is typing.
    setWindowFlags(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(captionStart.toString() + u": "_s + kindInWords(row.type));
    setFocusPolicy(Qt::ClickFocus);

    auto *fitWidth = new QToolButton(this);
    fitWidth->setText(u"Fit &Width"_s);
    auto *fitPage = new QToolButton(this);
    fitPage->setText(u"Fit &Page"_s);
    auto *actual = new QToolButton(this);
    actual->setText(u"&100%"_s);
    for (QToolButton *button : {fitWidth, fitPage, actual})
        button->setFocusPolicy(Qt::NoFocus);
    connect(fitWidth, &QToolButton::clicked, this, [this] { setZoom(Zoom::FitWidth); });
    connect(fitPage, &QToolButton::clicked, this, [this] { setZoom(Zoom::FitPage); });
    connect(actual, &QToolButton::clicked, this, [this] {
        setZoom(Zoom::Fixed,
                logicalDpiX() / double(m_layout.resolution > 0 ? m_layout.resolution : 1200));
    });
    auto *tools = new QHBoxLayout;
    tools->addWidget(fitWidth);
    tools->addWidget(fitPage);
    tools->addWidget(actual);
    tools->addStretch();

    m_scroll->setObjectName(u"pages"_s);
    m_scroll->setWidget(m_pages);
    m_scroll->setWidgetResizable(false);
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->viewport()->installEventFilter(this);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &PaperView::updateStatus);
    m_notes->setObjectName(u"notes"_s);
    m_notes->setWordWrap(true);
    m_notes->setTextFormat(Qt::PlainText); // what was typed is shown as it is
    m_notes->hide();
    m_status->setObjectName(u"status"_s);
    m_status->setWordWrap(true);
    m_status->setTextFormat(Qt::PlainText);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(tools);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(m_notes);
    layout->addWidget(m_status);

    m_status->setText(u"Asking the printer for its paper\u2026"_s);
    connect(&paper, &PaperSource::found, this, [this](const QPageLayout &page, const QString &why) {
        m_paperKnown = true;
        m_page = page;
        m_assumed = why;
        relayout();
    });
    connect(&m_particulars, &WillParticularsModel::changed, this, &PaperView::relayout);
    paper.find();
}

QString PaperView::kindInWords(WillType type)
{
    switch (type) {
    case WillType::HusbandSimple:
        return u"Husband, Simple Will Wife Gets Everything"_s;
    case WillType::WifeSimple:
        return u"Wife, Simple Will Husband Gets Everything"_s;
    case WillType::HusbandChildren:
        return u"Husband, If Wife Dies, Everything To Children"_s;
    case WillType::WifeChildren:
        return u"Wife, If Husband Dies, Everything To Children"_s;
    case WillType::HusbandSiblings:
        return u"Husband, If Wife Dies, Everything To Brothers and Sisters"_s;
    case WillType::WifeSiblings:
        return u"Wife, If Husband Dies, Everything To Brothers and Sisters"_s;
    case WillType::SingleParents:
        return u"Single Person, Everything To Parents"_s;
    case WillType::SingleSiblings:
        return u"Single Person, Everything To Brothers and Sisters"_s;
    }
    return {};
}

void PaperView::relayout()
{
    if (!m_paperKnown)
        return;
    const WillParticulars &particulars = m_particulars.particulars();
    // What Print would send, laid out as the printer port lays it out, with
    // nothing refused: the view shows what Print would refuse, marked.
    QtPrinterPort port = QtPrinterPort::forView(m_page);
    m_composed = compose(m_document, particulars);
    m_marks.clear();
    try {
        class NoPointer final : public MousePointer {
        public:
            void setPointer(PointerShape) override { }
        } pointer;
        class NoMessages final : public MessageBox {
        public:
            int show(const QString &, int, const QString &) override { return MessageAnswer::Ok; }
        } messages;
        PrintRun(port, pointer, messages, m_referenceFont).lay(m_document, particulars);
        m_layout = port.takeLayout();
    } catch (const Failure &failure) {
        m_layout = {};
        m_status->setText(failure.message());
        m_pages->relayout();
        return;
    }

    // What to look at before printing, page by page from the top.
    for (qsizetype page = 0; page < m_layout.pages.size() && page < m_composed.size(); ++page) {
        const QList<PaperLine> &lines = m_layout.pages.at(page);
        const ComposedPage &composed = m_composed.at(page);
        for (qsizetype index = 0; index < lines.size() && index < composed.size(); ++index) {
            const PaperLine &line = lines.at(index);
            const ComposedLine &text = composed.at(index);
            for (const ParticularSpan &span : text.particulars) {
                if (particulars[span.particular].trimmed().isEmpty())
                    m_marks.append({Mark::Kind::Blank, int(page), int(index), span.start,
                                    particularWords(m_document, span.particular)});
            }
            switch (line.refused) {
            case PaperLine::Refusal::TooLong:
                m_marks.append(
                    {Mark::Kind::Refused, int(page), int(index), 0,
                     PrintRun::tooLongMessage(m_document, text, line.charactersThatFit)});
                break;
            case PaperLine::Refusal::Undrawable:
                m_marks.append({Mark::Kind::Refused, int(page), int(index), 0,
                                PrintRun::unprintableMessage(m_document, text, line.undrawable)});
                break;
            case PaperLine::Refusal::None:
                if (line.condensed < 1.0)
                    m_marks.append({Mark::Kind::Condensed, int(page), int(index), 0,
                                    u"condensed to %1%"_s.arg(qRound(line.condensed * 100))});
                break;
            }
        }
    }
    // What Print would refuse or ask about, on the first line holding the box
    // to mend, in Print's own words.
    for (const Doubt &doubt : willDoubts(m_document, particulars, QDate::currentDate())) {
        const Mark::Kind kind
            = doubt.kind == Doubt::Kind::Refused ? Mark::Kind::Refused : Mark::Kind::Asked;
        bool marked = false;
        for (qsizetype page = 0; !marked && page < m_layout.pages.size() && page < m_composed.size();
             ++page) {
            const ComposedPage &composed = m_composed.at(page);
            for (qsizetype index = 0; !marked && index < composed.size(); ++index) {
                const QList<ParticularSpan> &spans = composed.at(index).particulars;
                if (std::any_of(spans.cbegin(), spans.cend(), [&](const ParticularSpan &span) {
                        return span.particular == doubt.particular;
                    })) {
                    m_marks.append({kind, int(page), int(index), 0, doubt.words});
                    marked = true;
                }
            }
        }
    }
    QStringList notes;
    for (const Mark &mark : std::as_const(m_marks)) {
        if (mark.kind == Mark::Kind::Refused || mark.kind == Mark::Kind::Asked)
            notes << mark.words;
    }
    m_notes->setText(notes.join(u'\n'));
    m_notes->setVisible(!notes.isEmpty());
    m_pages->relayout();
    updateStatus();
}

QStringList PaperView::marks() const
{
    QStringList words;
    for (const Mark &mark : m_marks) {
        switch (mark.kind) {
        case Mark::Kind::Blank:
            words << u"blank: "_s + mark.words;
            break;
        case Mark::Kind::Condensed:
            words << mark.words;
            break;
        case Mark::Kind::Refused:
            words << u"refused: "_s + mark.words;
            break;
        case Mark::Kind::Asked:
            words << u"asked: "_s + mark.words;
            break;
        }
    }
    return words;
}

QSizeF PaperView::paperSize() const
{
    const double dots = (m_layout.resolution > 0 ? m_layout.resolution : 1200) / 72.0;
    return m_page.fullRect(QPageLayout::Point).size() * dots;
}

QPointF PaperView::printableOrigin() const
{
    const double dots = (m_layout.resolution > 0 ? m_layout.resolution : 1200) / 72.0;
    return m_page.paintRect(QPageLayout::Point).topLeft() * dots;
}

double PaperView::scale() const
{
    const QSizeF paper = paperSize();
    if (paper.isEmpty())
        return 0.1;
    const QSize room = m_scroll->viewport()->size() - QSize(2 * gap, 2 * gap);
    const double width = std::max(1, room.width()) / paper.width();
    switch (m_zoom) {
    case Zoom::FitWidth:
        return width;
    case Zoom::FitPage:
        return std::min(width, std::max(1, room.height()) / paper.height());
    case Zoom::Fixed:
        return m_fixedScale;
    }
    return width;
}

void PaperView::setZoom(Zoom zoom, double fixedScale)
{
    const int page = currentPage();
    m_zoom = zoom;
    // Between a tenth of the true size and four times it.
    const double trueSize
        = logicalDpiX() / double(m_layout.resolution > 0 ? m_layout.resolution : 1200);
    m_fixedScale = std::clamp(fixedScale, trueSize / 10, trueSize * 4);
    m_pages->relayout();
    showPage(page);
}

void PaperView::zoomBy(double factor) { setZoom(Zoom::Fixed, scale() * factor); }

int PaperView::currentPage() const
{
    const QList<QRectF> rects = m_pages->pageRects();
    const int top = m_scroll->verticalScrollBar()->value() + m_scroll->viewport()->height() / 3;
    for (qsizetype i = 0; i < rects.size(); ++i) {
        if (top < rects.at(i).bottom() + gap)
            return int(i);
    }
    return rects.isEmpty() ? 0 : int(rects.size()) - 1;
}

void PaperView::showPage(int page)
{
    const QList<QRectF> rects = m_pages->pageRects();
    if (rects.isEmpty())
        return;
    page = std::clamp(page, 0, int(rects.size()) - 1);
    m_scroll->verticalScrollBar()->setValue(int(rects.at(page).top()) - gap);
    updateStatus();
}

void PaperView::updateStatus()
{
    if (!m_paperKnown)
        return;
    QString status = u"Page %1 of %2"_s.arg(currentPage() + 1)
                         .arg(std::max<qsizetype>(1, m_layout.pages.size()));
    if (!m_assumed.isEmpty())
        status += u"   \u2014   "_s + m_assumed;
    if (!m_layout.fixedPitch)
        status += u"   \u2014   "_s + NoFixedPitchFace().message();
    if (!m_waiting.isEmpty())
        status = m_waiting + u"   \u2014   "_s + status;
    m_status->setText(status);
}

void PaperView::setWaiting(const QString &note)
{
    m_waiting = note;
    updateStatus();
}

void PaperView::placeBeside()
{
    if (m_entryWindow == nullptr)
        return;
    const QScreen *screen = m_entryWindow->screen();
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect();
    const QRect entry = m_entryWindow->frameGeometry();
    const int height = std::max(entry.height(), std::min(available.height() * 3 / 4, 900));
    const int top = std::clamp(entry.top(), available.top(),
                               std::max(available.top(), available.bottom() - height));
    const int right = available.right() - entry.right();
    const int left = entry.left() - available.left();
    const int wanted = std::max(narrowest, std::min(560, entry.width()));
    // The frame the desktop puts round a window, as it put it round the
    // data-entry window: the view's frame stands clear of that window's.
    const int frame = entry.width() - m_entryWindow->width();
    const int frameHeight = entry.height() - m_entryWindow->height();
    if (right >= narrowest) {
        resize(std::min(wanted, right) - frame, height - frameHeight);
        move(entry.right() + 1, top);
    } else if (left >= narrowest) {
        const int width = std::min(wanted, left);
        resize(width - frame, height - frameHeight);
        move(entry.left() - width, top);
    } else {
        // No room on either side: the lower part of the screen.
        const int lower = std::max(available.height() / 3, available.bottom() - entry.bottom());
        resize(available.width() - frame, lower - frameHeight);
        move(available.left(), available.bottom() - lower + 1);
    }
}

bool PaperView::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        m_shown.start();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
        m_shown.invalidate();
        break;
    case QEvent::WindowActivate:
        // A platform that hands the keyboard to a window as it appears takes
        // it from the person typing: it goes back to the data-entry window.
        if (m_shown.isValid() && m_shown.elapsed() < handedFocusWithin && m_entryWindow) {
            m_shown.invalidate();
            m_entryWindow->activateWindow();
            m_entryWindow->raise();
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool PaperView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            zoomBy(wheel->angleDelta().y() > 0 ? 1.25 : 0.8);
            return true;
        }
    }
    if (watched == m_scroll->viewport() && event->type() == QEvent::MouseButtonPress)
        m_shown.invalidate();
    return QWidget::eventFilter(watched, event);
}

void PaperView::keyPressEvent(QKeyEvent *event)
{
    m_shown.invalidate();
    const bool control = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        if (control)
            return zoomBy(1.25);
        break;
    case Qt::Key_Minus:
        if (control)
            return zoomBy(0.8);
        break;
    case Qt::Key_0:
        if (control)
            return setZoom(Zoom::FitWidth);
        break;
    case Qt::Key_PageDown:
        return showPage(currentPage() + 1);
    case Qt::Key_PageUp:
        return showPage(currentPage() - 1);
    case Qt::Key_Home:
        return showPage(0);
    case Qt::Key_End:
        return showPage(int(m_layout.pages.size()) - 1);
    case Qt::Key_F2:
    case Qt::Key_Escape:
        // Closed by itself, the view gives the keyboard back to its window.
        if (m_entryWindow)
            m_entryWindow->activateWindow();
        close();
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void PaperView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int page = currentPage();
    m_pages->relayout();
    if (m_zoom != Zoom::Fixed)
        showPage(page);
}

#include "paper_view.moc"

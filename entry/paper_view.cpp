#include "paper_view.h"

#include "affidavit_document.h"
#include "data_entry_keys.h"
#include "default_paper.h"
#include "paper_page.h"
#include "paper_pages.h"
#include "print_run.h"
#include "will_documents.h"
#include "will_particulars_model.h"
#include "window_messages.h"

#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

/// A document of the will laid out on the page as the printer port lays it
/// out for Print, with nothing refused: the view shows what Print would
/// refuse, marked. A failure of the port is raised.
PaperLayout laidOut(const QPageLayout &page, const WillDocument &document,
                    const WillParticulars &particulars, const ReferenceFontSource &font,
                    PrintedMatter matter)
{
    // The run changes no pointer and says nothing: the view shows what
    // Print would say.
    class NoPointer final : public MousePointer {
    public:
        void setPointer(PointerShape) override { }
    } pointer;
    class NoMessages final : public MessageBox {
    public:
        int show(const QString &, int, const QString &) override { return MessageAnswer::Ok; }
    } messages;
    QtPrinterPort port = QtPrinterPort::forView(page);
    port.setMatter(matter);
    PrintRun(port, pointer, messages, font).lay(document, particulars);
    return port.takeLayout();
}

/// The narrowest the view is made beside its window: a page is still a page.
constexpr int narrowest = 260;
/// How long after the view is shown an activation counts as the platform's,
/// not the user's.
constexpr qint64 handedFocusWithin = 1500;
/// Dots per inch of a layout not yet made: the printer port's own.
constexpr int portResolution = 1200;
/// The paper assumed before the printer has told its own: A4, in points.
constexpr QSizeF assumedPaper(595, 842);

/// Runs a job once, as the window of a widget is first exposed (before
/// that exposure paints it) or when fired, whichever comes first.
class FirstExposure final : public QObject {
public:
    FirstExposure(QWidget *widget, std::function<void()> job)
        : QObject(widget)
        , m_widget(widget)
        , m_job(std::move(job))
    {
        qApp->installEventFilter(this);
    }
    void fire()
    {
        if (!m_job)
            return;
        qApp->removeEventFilter(this);
        deleteLater();
        std::exchange(m_job, {})();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && watched == m_widget->windowHandle()
            && m_widget->windowHandle()->isExposed())
            fire();
        return false;
    }

private:
    QWidget *m_widget;
    std::function<void()> m_job;
};

} // namespace

PaperView::PaperView(const WillTypeRow &row, const WillParticularsModel &particulars,
                     PaperSource &paper, const ReferenceFontSource &referenceFont,
                     QWidget *entryWindow)
    : QWidget(nullptr)
    , m_row(row)
    , m_particulars(particulars)
    , m_referenceFont(referenceFont)
    , m_entryWindow(entryWindow)
    , m_document(willDocument(row.type))
    , m_printAffidavit(new QToolButton(this))
    , m_affidavitKey(new QShortcut(QKeySequence(affidavitKey), this))
    , m_scroll(new QScrollArea(this))
    , m_pages(new PaperPages)
    , m_notes(new QLabel(this))
    , m_status(new QLabel(this))
{
    setObjectName(u"PaperView"_s);
    // A window of its own beside the data-entry window, never a dialog over
    // it; it leaves the keyboard where the person is typing.
    setWindowFlags(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    updateCaption();
    setFocusPolicy(Qt::ClickFocus);

    auto *readable = new QToolButton(this);
    readable->setText(u"&Readable"_s);
    auto *fitWidth = new QToolButton(this);
    // Alt+W is kept for withdrawing a waiting will, as in the data-entry window.
    fitWidth->setText(u"Fit W&idth"_s);
    auto *fitPage = new QToolButton(this);
    fitPage->setText(u"Fit &Page"_s);
    auto *actual = new QToolButton(this);
    actual->setText(u"&100%"_s);
    for (QToolButton *button : {readable, fitWidth, fitPage, actual})
        button->setFocusPolicy(Qt::NoFocus);
    connect(readable, &QToolButton::clicked, this, [this] { setZoom(Zoom::Readable); });
    connect(fitWidth, &QToolButton::clicked, this, [this] { setZoom(Zoom::FitWidth); });
    connect(fitPage, &QToolButton::clicked, this, [this] { setZoom(Zoom::FitPage); });
    connect(actual, &QToolButton::clicked, this,
            [this] { setZoom(Zoom::Fixed, logicalDpiX() / dotsPerPoint() / 72.0); });
    auto *tools = new QHBoxLayout;
    tools->addWidget(readable);
    tools->addWidget(fitWidth);
    tools->addWidget(fitPage);
    tools->addWidget(actual);
    tools->addStretch();
    // The will's pages, or the affidavit's for it, painted as they print,
    // on a row of their own: one row for all would make the view too wide
    // to stand beside its window on a small screen.
    auto *documents = new QHBoxLayout;
    auto *willButton = new QToolButton(this);
    willButton->setObjectName(u"showWill"_s);
    willButton->setText(u"Wi&ll"_s);
    willButton->setToolTip(u"Show the will as it will print (Alt+L)"_s);
    auto *affidavitButton = new QToolButton(this);
    affidavitButton->setObjectName(u"showAffidavit"_s);
    affidavitButton->setText(u"Affida&vit"_s);
    affidavitButton->setToolTip(
        u"Show the affidavit of execution for this will as it will print (Alt+V)"_s);
    auto *shown = new QButtonGroup(this);
    for (QToolButton *button : {willButton, affidavitButton}) {
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
        shown->addButton(button);
        documents->addWidget(button);
    }
    willButton->setChecked(true);
    connect(willButton, &QToolButton::toggled, this, [this](bool on) { showAffidavit(!on); });
    documents->addStretch();
    // The affidavit for this will, printed as Print prints the will.
    m_printAffidavit->setObjectName(u"printAffidavit"_s);
    m_printAffidavit->setText(u"Print Affidavit"_s);
    m_printAffidavit->setToolTip(
        u"Print the affidavit of execution for this will, for the witnesses to swear before a "
        u"notary (Ctrl+Shift+A)"_s);
    m_printAffidavit->setFocusPolicy(Qt::NoFocus);
    m_printAffidavit->setEnabled(false);
    connect(m_printAffidavit, &QToolButton::clicked, this, &PaperView::affidavitRequested);
    documents->addWidget(m_printAffidavit);
    m_affidavitKey->setContext(Qt::WindowShortcut);
    m_affidavitKey->setEnabled(false);
    connect(m_affidavitKey, &QShortcut::activated, this, &PaperView::affidavitRequested);
    auto *signing = new QToolButton(this);
    signing->setObjectName(u"signingHelp"_s);
    signing->setText(u"How To &Sign"_s);
    signing->setToolTip(u"Open the help at Signing the will and the affidavit (Alt+S)"_s);
    signing->setFocusPolicy(Qt::NoFocus);
    connect(signing, &QToolButton::clicked, this, &PaperView::signingHelpRequested);
    documents->addWidget(signing);
    // Empties the shared record, after a question, for the next will.
    auto *afresh = new QToolButton(this);
    afresh->setObjectName(u"startAfresh"_s);
    afresh->setText(u"Start &Afresh"_s);
    afresh->setFocusPolicy(Qt::NoFocus);
    afresh->setToolTip(u"Empty every box in every open window, to make another will (Alt+A)"_s);
    connect(afresh, &QToolButton::clicked, this, &PaperView::startAfreshRequested);
    tools->addWidget(afresh);
    auto *withdraw = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_W), this);
    withdraw->setContext(Qt::WindowShortcut);
    connect(withdraw, &QShortcut::activated, this, &PaperView::withdrawRequested);

    m_scroll->setObjectName(u"pages"_s);
    m_scroll->setWidget(m_pages);
    m_scroll->setWidgetResizable(false);
    // A page at a readable scale is always taller than the window: a bar
    // that came and went would change the width the pages are fitted to.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_scroll->setAlignment(Qt::AlignHCenter);
    m_scroll->viewport()->installEventFilter(this);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &PaperView::updateStatus);
    // The caret the keyboard moves stays in sight, a line above and below it.
    connect(m_pages, &PaperPages::caretMoved, this, [this](QRect caret) {
        m_scroll->ensureVisible(caret.center().x(), caret.center().y(), caret.width() * 4,
                                caret.height() * 2);
    });
    // A page the keyboard enters at its top is shown from its top.
    connect(m_pages, &PaperPages::pageEntered, this, [this](int page, int line) {
        if (line == 0)
            showPage(page);
    });
    m_notes->setObjectName(u"notes"_s);
    m_notes->setWordWrap(true);
    m_notes->setTextFormat(Qt::PlainText); // what was typed is shown as it is
    m_notes->hide();
    m_status->setObjectName(u"status"_s);
    m_status->setWordWrap(true);
    m_status->setTextFormat(Qt::PlainText);
    // Words under the pages wrap to the view's width, never widen it.
    for (QLabel *label : {m_notes, m_status})
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(tools);
    layout->addLayout(documents);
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

void PaperView::setAffidavitEnabled(bool enabled)
{
    m_printAffidavit->setEnabled(enabled);
    m_affidavitKey->setEnabled(enabled);
}

void PaperView::showAffidavit(bool affidavit)
{
    if (m_showsAffidavit == affidavit)
        return;
    m_showsAffidavit = affidavit;
    if (auto *button = findChild<QToolButton *>(affidavit ? u"showAffidavit"_s : u"showWill"_s))
        button->setChecked(true);
    m_document = affidavit ? affidavitDocument(m_row.type) : willDocument(m_row.type);
    m_pages->setDocumentName(affidavit ? u"Affidavit"_s : QString());
    updateCaption();
    relayout();
    showPage(0);
}

void PaperView::updateCaption()
{
    // Which will the affidavit is for comes after it, as the will's own
    // caption names it.
    setWindowTitle(captionStart.toString() + u": "_s
                   + (m_showsAffidavit ? affidavitJobTitle.toString() + u" \u2014 "_s : QString())
                   + willTypeInWords(m_row.type));
    // Qt tells assistive technology nothing of a window's new title: a
    // screen reader hears the view's new name only when told.
    if (QAccessible::isActive()) {
        QAccessibleEvent renamed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    }
}

QStringList PaperView::willsRefusals(const WillParticulars &particulars) const
{
    // Print's own checks, every question answered Yes to hear the next.
    class Heard final : public MessageBox {
    public:
        QStringList words;
        int show(const QString &text, int, const QString &) override
        {
            for (const QString &one : text.split(u"\n\n"_s))
                if (!words.contains(one))
                    words << one;
            return MessageAnswer::Yes;
        }
    } heard;
    const WillDocument will = willDocument(m_row.type);
    PrintRun::vet(will, particulars, heard);
    // And what only laying the will out on the paper finds.
    try {
        const PaperLayout layout = laidOut(m_page, will, particulars, m_referenceFont, willMatter);
        for (const PaperMark &mark : paperMarks(will, particulars, layout,
                                                compose(will, particulars), QDate::currentDate())) {
            if (mark.kind == PaperMark::Kind::Refused && !heard.words.contains(mark.words))
                heard.words << mark.words;
        }
    } catch (const Failure &failure) {
        heard.words << failure.message();
    }
    return heard.words;
}

void PaperView::relayout()
{
    if (!m_paperKnown || m_layoutDue)
        return;
    // A view not yet on the screen lays the will out as it is first exposed,
    // just before its first paint, or on the next turn of the event loop if
    // that comes first: the data-entry window it opens with is painted
    // first, and the view's first paint already shows the will.
    if (const QWindow *window = windowHandle(); window == nullptr || !window->isExposed()) {
        m_layoutDue = true;
        auto *due = new FirstExposure(this, [this] {
            m_layoutDue = false;
            layOut();
            // A busy machine may take longer than the platform's own hand-over
            // to lay a will out: the hand-over is counted from here.
            if (m_shown.isValid())
                m_shown.start();
        });
        QTimer::singleShot(0, due, &FirstExposure::fire);
        return;
    }
    layOut();
}

void PaperView::layOut()
{
    if (!m_paperKnown)
        return;
    const WillParticulars &particulars = m_particulars.particulars();
    // What Print would send, laid out as the printer port lays it out.
    m_composed = compose(m_document, particulars);
    try {
        m_layout = laidOut(m_page, m_document, particulars, m_referenceFont,
                           m_showsAffidavit ? affidavitMatter : willMatter);
    } catch (const Failure &failure) {
        m_layout = {};
        m_marks.clear();
        m_pages->setWill(m_layout, m_marks, paperSize(), printableOrigin());
        m_status->setText(failure.message());
        return;
    }
    m_marks = paperMarks(m_document, particulars, m_layout, m_composed, QDate::currentDate(),
                         m_carried);

    // What Print would refuse or ask about, and what was carried over, also
    // in words under the pages.
    // Under the affidavit, also what Print would refuse in the rest of the
    // will: Print Affidavit refuses it too.
    QStringList notes = m_showsAffidavit ? willsRefusals(particulars) : QStringList();
    for (const PaperMark &mark : std::as_const(m_marks)) {
        if (mark.kind != PaperMark::Kind::Blank && mark.kind != PaperMark::Kind::Condensed
            && !notes.contains(mark.words))
            notes << mark.words;
    }
    m_notes->setText(notes.join(u'\n'));
    m_notes->setVisible(!notes.isEmpty());
    m_pages->setWill(m_layout, m_marks, paperSize(), printableOrigin());
    m_pages->setScale(scale());
    follow(m_followed);
    updateStatus();
}

QStringList PaperView::marks() const
{
    QStringList words;
    for (const PaperMark &mark : m_marks)
        words << mark.inWords();
    return words;
}

double PaperView::dotsPerPoint() const
{
    return (m_layout.resolution > 0 ? m_layout.resolution : portResolution) / 72.0;
}

QSizeF PaperView::paperSize() const
{
    if (!m_paperKnown)
        return assumedPaper * dotsPerPoint();
    return m_page.fullRect(QPageLayout::Point).size() * dotsPerPoint();
}

QPointF PaperView::printableOrigin() const
{
    if (!m_paperKnown)
        return {};
    return m_page.paintRect(QPageLayout::Point).topLeft() * dotsPerPoint();
}

double PaperView::readableScale() const
{
    // The body of the will is never shown smaller than the labels of the
    // data-entry window: measured in the face and size most of its lines are
    // laid out in, or before that in the reference font at its true size.
    const QFont labels = m_entryWindow ? m_entryWindow->font() : font();
    const double labelHeight = QFontMetricsF(labels, this).height();
    QHash<int, int> sizes;
    const PaperLine *body = nullptr;
    for (const QList<PaperLine> &page : m_layout.pages) {
        for (const PaperLine &line : page) {
            if (line.text.trimmed().isEmpty())
                continue;
            const int count = ++sizes[line.font.pixelSize()];
            if (body == nullptr || count > sizes.value(body->font.pixelSize()))
                body = &line;
        }
    }
    // A hair over, so that rounding never leaves the body a fraction short.
    constexpr double over = 1.005;
    if (body != nullptr) {
        QFont regular = body->font;
        regular.setBold(false);
        const double dots = QFontMetricsF(regular).height();
        if (dots > 0)
            return over * labelHeight / dots;
    }
    QFont reference(QtPrinterPort::fixedPitchFamily(m_referenceFont.referenceFontName())
                        .value_or(m_referenceFont.referenceFontName()));
    reference.setPointSizeF(m_referenceFont.referenceFontSize());
    const double trueSize = logicalDpiY() / dotsPerPoint() / 72.0;
    const double bodyHeight = QFontMetricsF(reference, this).height();
    if (bodyHeight <= 0)
        return trueSize;
    return over * trueSize * labelHeight / bodyHeight;
}

double PaperView::scale() const
{
    const QSizeF paper = paperSize();
    const QSize room
        = m_scroll->viewport()->size() - QSize(2 * PaperPages::gap, 2 * PaperPages::gap);
    const double width = std::max(1, room.width()) / paper.width();
    switch (m_zoom) {
    case Zoom::Readable:
        return std::max(width, readableScale());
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
    const double trueSize = logicalDpiX() / dotsPerPoint() / 72.0;
    m_fixedScale = std::clamp(fixedScale, trueSize / 10, trueSize * 4);
    m_pages->setScale(scale());
    showPage(page);
}

void PaperView::zoomBy(double factor) { setZoom(Zoom::Fixed, scale() * factor); }

int PaperView::currentPage() const
{
    const QList<QRectF> rects = m_pages->pageRects();
    const int top = m_scroll->verticalScrollBar()->value() + m_scroll->viewport()->height() / 3;
    for (qsizetype i = 0; i < rects.size(); ++i) {
        if (top < rects.at(i).bottom() + PaperPages::gap)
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
    m_scroll->verticalScrollBar()->setValue(int(rects.at(page).top()) - PaperPages::gap);
    updateStatus();
}

void PaperView::follow(std::optional<Particular> particular)
{
    m_followed = particular;
    QList<std::pair<int, int>> lines;
    if (particular) {
        // Only the pages laid out: a will that failed to lay out has none.
        for (const auto &[page, line] : linesHolding(m_composed, *particular)) {
            if (page < m_layout.pages.size())
                lines.append({page, line});
        }
    }
    m_pages->setOutlined(lines);
    showFollowed();
}

void PaperView::showFollowed()
{
    if (!m_followed)
        return;
    // Where a line of the box is in sight already, the view stays: typing
    // never moves it away from the line being typed.
    const QRect seen(
        QPoint(m_scroll->horizontalScrollBar()->value(), m_scroll->verticalScrollBar()->value()),
        m_scroll->viewport()->size());
    const QList<std::pair<int, int>> lines = linesHolding(m_composed, *m_followed);
    if (lines.isEmpty())
        return;
    for (const auto &[page, line] : lines) {
        const QRect rect = m_pages->lineRect(page, line).toAlignedRect();
        if (rect.top() >= seen.top() && rect.bottom() <= seen.bottom() && rect.intersects(seen))
            return;
    }
    const QRectF rect = m_pages->lineRect(lines.first().first, lines.first().second);
    if (rect.isEmpty())
        return;
    m_scroll->ensureVisible(int(rect.center().x()), int(rect.center().y()),
                            int(rect.width() / 2) + 8, m_scroll->viewport()->height() / 3);
}

void PaperView::setCarried(const QList<Particular> &carried)
{
    if (m_carried == carried)
        return;
    m_carried = carried;
    relayout();
}

void PaperView::updateStatus()
{
    if (!m_paperKnown)
        return;
    QString status = (m_showsAffidavit ? u"Affidavit, page %1 of %2"_s : u"Page %1 of %2"_s)
                         .arg(currentPage() + 1)
                         .arg(std::max<qsizetype>(1, m_layout.pages.size()));
    if (!m_assumed.isEmpty())
        status += u"   \u2014   "_s + m_assumed;
    if (!m_layout.fixedPitch)
        status += u"   \u2014   "_s + NoFixedPitchFace().message();
    if (!m_layout.paperFault.isEmpty())
        status += u"   \u2014   "_s + m_layout.paperFault;
    // A mark of the page in sight shortened to its box's name, for want of
    // room on the page, is said here whole.
    QStringList shortened;
    for (const PaperPages::PlacedMark &placed : m_pages->placedMarks(currentPage())) {
        const QString sentence = m_marks.at(placed.mark).sentence();
        if (placed.shortened && !shortened.contains(sentence) && !status.contains(sentence))
            shortened << sentence;
    }
    if (!shortened.isEmpty())
        status += u"   \u2014   "_s + shortened.join(u"   \u2014   "_s);
    if (!m_waiting.isEmpty())
        status = m_waiting + u"   \u2014   "_s + status;
    m_status->setText(status);
}

void PaperView::setWaiting(const QString &note)
{
    m_waiting = note;
    updateStatus();
}

void PaperView::placeBeside(bool moveWindow)
{
    if (m_entryWindow == nullptr)
        return;
    const QScreen *screen = m_entryWindow->screen();
    const QRect available = screen != nullptr ? screen->availableGeometry() : QRect();
    const QRect entry = m_entryWindow->frameGeometry();
    // The frame the desktop puts round the view: as told, where the window
    // manager has told it; before that, as it put round the data-entry
    // window, with room for a full caption, taller than the small one of a
    // tool window.
    create();
    windowHandle()->installEventFilter(this);
    m_expected = windowHandle()->frameMargins();
    if (m_expected.isNull() && m_entryWindow->windowHandle() != nullptr) {
        m_expected = m_entryWindow->windowHandle()->frameMargins();
        if (!m_expected.isNull())
            m_expected.setTop(std::max(m_expected.top(), 32 - m_expected.bottom()));
    }
    const int frameWidth = m_expected.left() + m_expected.right();
    const int frameHeight = m_expected.top() + m_expected.bottom();

    // What the view needs round its pages: its margins, the scroll area's
    // frame and bar, the gaps round a page; and above and below them, its
    // buttons and status line. The view is never made smaller than its
    // buttons and lines need.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int aroundWidth = 8 + 2 * m_scroll->frameWidth() + bar + 2 * PaperPages::gap + frameWidth;
    const int aroundHeight = 8 + 2 * m_scroll->frameWidth() + 2 * PaperPages::gap + frameHeight
        + 3 * fontMetrics().height() + 24;
    QWidget::layout()->activate();
    const QSize least = minimumSize() + QSize(frameWidth, frameHeight);
    const QSizeF paper = paperSize();
    const double trueSize = logicalDpiX() / dotsPerPoint() / 72.0;
    const int readableWidth = int(std::ceil(paper.width() * readableScale())) + aroundWidth;
    const int fullWidth = int(std::ceil(paper.width() * trueSize)) + aroundWidth;
    const int width = std::max({readableWidth, narrowest, least.width(),
                                std::min(fullWidth, available.width() - entry.width())});
    const int height
        = std::max(least.height(),
                   std::min(available.height(),
                            int(std::ceil(paper.height() * std::max(trueSize, readableScale())))
                                + aroundHeight));
    const int top = available.top() + std::max(0, (available.height() - height) / 2);

    if (moveWindow) {
        // A pair centred together; where the screen cannot hold both, the
        // window at the screen's left and the view over what lies right of
        // its boxes, never over them.
        const int entryTop
            = available.top() + std::max(0, (available.height() - entry.height()) / 2);
        const int pair = entry.width() + width;
        if (pair <= available.width()) {
            const int left = available.left() + (available.width() - pair) / 2;
            m_entryWindow->move(left, entryTop);
            m_placed = QRect(left + entry.width(), top, width, height);
        } else {
            m_entryWindow->move(available.left(), entryTop);
            int boxesRight = 0;
            for (const QWidget *box : m_entryWindow->findChildren<QWidget *>()) {
                if (box->objectName().startsWith(u"Text"_s) && box->objectName() != u"Text1"_s
                    && box->objectName() != u"Text9"_s && box->isVisibleTo(m_entryWindow))
                    boxesRight = std::max(boxesRight,
                                          box->mapTo(m_entryWindow, QPoint(box->width(), 0)).x());
            }
            // Narrowed to the screen if need be, the view keeps its readable
            // scale and scrolls across the page.
            const int left = std::max(available.left() + frameWidth / 2 + boxesRight + 1,
                                      available.right() + 1 - width);
            m_placed = QRect(left, top, std::max(narrowest, available.right() + 1 - left), height);
        }
    } else if (const int right = available.right() - entry.right(); right >= narrowest) {
        // Beside the window where it stands: right, else left, else over the
        // lower part of the screen.
        m_placed = QRect(entry.right() + 1, top, std::min(width, right), height);
    } else if (const int left = entry.left() - available.left(); left >= narrowest) {
        const int beside = std::min(width, left);
        m_placed = QRect(entry.left() - beside, top, beside, height);
    } else {
        const int lower = std::max(available.height() / 3, available.bottom() - entry.bottom());
        m_placed
            = QRect(available.left(), available.bottom() - lower + 1, available.width(), lower);
    }
    putFrame();
}

void PaperView::putFrame()
{
    if (!m_placed)
        return;
    const QMargins told = windowHandle() != nullptr ? windowHandle()->frameMargins() : QMargins();
    setGeometry(m_placed->marginsRemoved(told.isNull() ? m_expected : told));
    m_putBy = told;
    // Put by the frame the window manager tells, the view stays where it is
    // from then on, wherever the person moves it.
    if (!told.isNull())
        m_placed.reset();
}

void PaperView::keepPlacedFrame()
{
    if (m_placed && windowHandle() != nullptr && windowHandle()->isExposed()
        && windowHandle()->frameMargins() != m_putBy)
        putFrame();
}

bool PaperView::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        m_shown.start();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::WindowStateChange:
        // The person has the view now: it is not put again.
        m_shown.invalidate();
        m_placed.reset();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        keepPlacedFrame();
        break;
    case QEvent::Close:
        // A question over the window, or over this view, may be about the
        // will shown here.
        if (WindowMessages::questionOpenOver(m_entryWindow)
            || WindowMessages::questionOpenOver(this)) {
            event->ignore();
            return true;
        }
        break;
    case QEvent::WindowActivate:
        // A platform that hands the keyboard to a window as it appears takes
        // it from the person typing: it goes back to the data-entry window.
        if (m_shown.isValid() && m_shown.elapsed() < handedFocusWithin && m_entryWindow) {
            m_shown.invalidate();
            m_entryWindow->activateWindow();
            m_entryWindow->raise();
            break;
        }
        // The person has come to the view: the keyboard reads the page in
        // sight, or the one it was reading.
        keyboardToPage();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool PaperView::eventFilter(QObject *watched, QEvent *event)
{
    // The window manager tells the frame it gives the view as it maps it,
    // before the view is exposed.
    if (watched == windowHandle() && event->type() == QEvent::Expose)
        keepPlacedFrame();
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            zoomBy(wheel->angleDelta().y() > 0 ? 1.25 : 0.8);
            return true;
        }
    }
    if (watched == m_scroll->viewport() && event->type() == QEvent::MouseButtonPress) {
        m_shown.invalidate();
        m_placed.reset();
    }
    return QWidget::eventFilter(watched, event);
}

void PaperView::keyPressEvent(QKeyEvent *event)
{
    m_shown.invalidate();
    m_placed.reset();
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
            return setZoom(Zoom::Readable);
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

void PaperView::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    keyboardToPage();
}

void PaperView::keyboardToPage()
{
    // The keyboard reads where the person looks: on at the caret of the
    // page that had it while that caret is in sight, else from the top of
    // the page in sight.
    const QRect sight = m_scroll->viewport()->rect();
    const auto inSight = [&](const PaperPage *page) {
        const QRect caret = page->characterRect(page->caret());
        return sight.intersects(
            QRect(page->mapTo(m_scroll->viewport(), caret.topLeft()), caret.size()));
    };
    if (auto *focused = qobject_cast<PaperPage *>(focusWidget());
        focused != nullptr && inSight(focused)) {
        if (!focused->hasFocus())
            focused->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QList<PaperPage *> &pages = m_pages->pageObjects();
    if (const int page = currentPage(); page < pages.size()) {
        m_shown.invalidate();
        PaperPage *reading = pages.at(page);
        if (!inSight(reading))
            reading->setCaret(0);
        reading->setFocus(Qt::OtherFocusReason);
    }
}

void PaperView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int page = currentPage();
    m_pages->setScale(scale());
    if (m_zoom != Zoom::Fixed)
        showPage(page);
    showFollowed();
}

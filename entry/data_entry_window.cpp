#include "data_entry_window.h"

#include "data_entry_keys.h"
#include "one_line.h"
#include "panel_button.h"
#include "paper_marks.h"
#include "paper_view.h"
#include "program_icon.h"
#include "spoken_children.h"
#include "twips.h"
#include "will_documents.h"
#include "will_doubts.h"
#include "will_particulars_model.h"
#include "will_printer.h"
#include "window_colours.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QEvent>
#include <QEventLoop>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QColor darkGreen(0, 128, 0);
const QColor maroon(128, 0, 0);

void place(QWidget *widget, QPoint topLeft, QSize size)
{
    widget->setGeometry(twips::toPixels(topLeft.x(), topLeft.y(), size.width(), size.height()));
}

void place(QWidget *widget, const QRect &rect) { place(widget, rect.topLeft(), rect.size()); }

QFont boldFont(const QString &family, double points)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

/// The desktop's own window-background colour.
QColor desktopBackground() { return QApplication::palette().color(QPalette::Window); }

QFrame *panel(QWidget *parent, const QString &name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    spoken_children::mayLeaveOut(frame);
    return frame;
}

/// A borderless multi-line text box; nothing reads what is typed into it.
QTextEdit *textBox(QWidget *parent, const QString &name, Qt::Alignment alignment, bool scrolls)
{
    auto *box = new QTextEdit(parent);
    box->setObjectName(name);
    box->setFrameShape(QFrame::NoFrame);
    box->setAcceptRichText(false);
    box->setAlignment(alignment);
    box->document()->setDefaultTextOption(QTextOption(alignment));
    box->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setFocusPolicy(Qt::ClickFocus); // the Tab key goes from box to box and to the buttons
    return box;
}

} // namespace

DataEntryWindow::DataEntryWindow(const WillTypeRow &row, WillParticularsModel &particulars,
                                 DesktopServices desktop, WillPrinter &printer, PaperSource *paper,
                                 QWidget *parent)
    : QWidget(parent)
    , m_row(row)
    , m_particulars(particulars)
    , m_desktop(desktop)
    , m_messages(desktop.messages, this)
    , m_printer(printer)
    , m_paper(paper)
    , m_document(willDocument(row.type))
{
    spoken_children::mayLeaveOut(this);
    setObjectName(row.window.toString());
    setWindowTitle(row.caption.toString());
    // The caption on the screen is the window's own; a screen reader is told
    // which will this window makes, and what it is for.
    setAccessibleName(willTypeInWords(row.type));
    setAccessibleDescription(row.scope.toString());
    // No close, minimise or maximise button: the window closes through Cancel
    // or the copies question. A framed window has a small tool caption and no
    // task bar entry; the unframed one is listed in the task bar.
    setWindowFlags(row.framed ? Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                              : Qt::Window | Qt::FramelessWindowHint);
    setFixedSize(twips::toPixels(row.size));
    setFont(boldFont(u"MS Sans Serif"_s, 8.25));
    if (!row.framed)
        colour(this, {}, lightGrey);

    auto *background = panel(this, u"Panel3D1"_s);
    place(background, row.panelOffset, {7305, 5865});
    colour(background, {}, desktopBackground());
    track(background, Hover::HideHelp);

    buildTitle(background);

    m_help = textBox(background, u"Help"_s, Qt::AlignHCenter, false);
    place(m_help, row.helpBox);
    colour(m_help, QColor(0x00, 0x00, 0xC0), lightGrey);
    m_help->hide();
    track(m_help, Hover::Nothing);
    track(m_help->viewport(), Hover::Nothing);

    buildRows(background);
    buildButtons(background);

    // The hidden box whose font sets every will this window prints.
    m_referenceBox = new QLineEdit(u"Text1"_s, this);
    m_referenceBox->setObjectName(u"Text1"_s);
    m_referenceBox->setFont(boldFont(u"Courier New"_s, 12));
    place(m_referenceBox, {4635, 6705, 1485, 420});
    m_referenceBox->hide();
    spoken_children::leaveOut(m_referenceBox);

    for (qsizetype i = 1; i < m_tabOrder.size(); ++i)
        setTabOrder(m_tabOrder.at(i - 1), m_tabOrder.at(i));

    // A year already in the record counts as typed here; a change made in
    // another window shows in this one at once.
    applyPrintRule();
    connect(&m_particulars, &WillParticularsModel::changed, this, &DataEntryWindow::showParticular);
    connect(&m_particulars, &WillParticularsModel::changed, this,
            &DataEntryWindow::showDoubtOfFocusedBox);
    connect(&m_particulars, &WillParticularsModel::changed, this, &DataEntryWindow::describeBoxes);
    connect(&m_particulars, &WillParticularsModel::cleared, this, &DataEntryWindow::describeBoxes);
    connect(&m_particulars, &WillParticularsModel::cleared, this, &DataEntryWindow::disablePrint);

    // Opening: centred as the main window is, the scope text in its box.
    move(twips::toPixels(twips::centredTopLeft(desktop.screen.sizeInTwips(), row.size)));
    findChild<QTextEdit *>(u"Text9"_s)->setPlainText(row.scope.toString());
    findChild<QWidget *>(u"Text2"_s)->setFocus();
    m_carried.mark();
    describeBoxes();
    connect(&m_carried, &CarriedParticulars::settled, this,
            [this](const QList<Particular> &carried) {
                describeBoxes();
                if (m_view)
                    m_view->setCarried(carried);
            });

    // The keys no one control answers, in every control and in the
    // windows of the window's own.
    m_keys = new DataEntryKeys(this, m_boxes, m_tabOrder, m_cancel, m_paper != nullptr);
    for (auto watched = m_tracked.keyBegin(); watched != m_tracked.keyEnd(); ++watched)
        m_keys->watch(*watched);
    connect(m_keys, &DataEntryKeys::withdrawRequested, this, [this] {
        if (m_printing)
            m_printing->withdraw();
    });
    connect(m_keys, &DataEntryKeys::viewRequested, this, &DataEntryWindow::toggleView);
    connect(m_keys, &DataEntryKeys::affidavitRequested, this, &DataEntryWindow::printAffidavit);
}

QString DataEntryWindow::waitingNoteOf(const PrintedMatter &matter)
{
    return u"%1 is waiting at the printer: Withdraw (Alt+W)"_s.arg(matter.aAtStart());
}

DataEntryWindow::~DataEntryWindow() { delete m_view.data(); }

PaperView *DataEntryWindow::paperView() const { return m_view.data(); }

void DataEntryWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The view opens with the window, and appears just before it: a
    // compositor that gives the keyboard to each window as it appears then
    // gives it to this window last, where the person types, and no program
    // can take it back from the view there. A window set down beside another
    // of its kind once shown has the view follow it.
    if (m_paper != nullptr && !m_viewOpenedOnce) {
        m_viewOpenedOnce = true;
        toggleView();
        QTimer::singleShot(0, this, [this, placed = pos()] {
            if (m_view && pos() != placed)
                m_view->placeBeside(false);
        });
    }
}

void DataEntryWindow::toggleView()
{
    if (m_paper == nullptr)
        return;
    if (m_view) {
        m_view->close();
        activateWindow();
        return;
    }
    // Opened with the window, the two open as a pair; opened again later,
    // the view goes beside the window wherever the person has put it.
    const bool withTheWindow = !m_viewPlaced;
    m_viewPlaced = true;
    m_view = new PaperView(m_row, m_particulars, *m_paper, *this, this);
    WindowMessages::setCompanion(this, m_view);
    if (m_willWaits && m_printing)
        m_view->setWaiting(waitingNoteOf(m_printing->matter()));
    m_view->setAffidavitEnabled(m_print->isEnabled());
    m_view->placeBeside(withTheWindow);
    m_view->follow(focusedParticular());
    m_view->setCarried(m_carried.particulars());
    connect(m_view, &PaperView::startAfreshRequested, this, &DataEntryWindow::startAfresh);
    connect(m_view, &PaperView::affidavitRequested, this, &DataEntryWindow::printAffidavit);
    connect(m_view, &PaperView::signingHelpRequested, this, &DataEntryWindow::openSigningHelp);
    // Alt+W in the view withdraws the waiting will, as it does here.
    connect(m_view, &PaperView::withdrawRequested, this, [this] {
        if (m_keys->withdrawEnabled() && m_printing)
            m_printing->withdraw();
    });
    m_view->show();
}

void DataEntryWindow::buildTitle(QWidget *background)
{
    auto *title = panel(background, u"title"_s);
    place(title, m_row.titlePanel, {6915, 1605});
    colour(title, {}, m_row.framed ? lightGrey : desktopBackground());
    track(title, Hover::HideHelp);

    const QPixmap icon = programIcon().pixmap(128, 128); // crisp when scaled down on any screen
    for (const auto &[name, at] :
         {std::pair{u"Image1"_s, m_row.image1}, std::pair{u"Image2"_s, m_row.image2}}) {
        auto *image = new QLabel(title);
        image->setObjectName(name);
        image->setPixmap(icon);
        image->setScaledContents(true);
        place(image, at, {645, 555});
        track(image, Hover::HideHelp);
        spoken_children::leaveOut(image);
    }

    // The shadow first, so the title is drawn over it.
    const auto titleLabel = [&](const QString &name, const QRect &rect, const QColor &colourOf) {
        auto *label = new QLabel(m_row.title.toString(), title);
        label->setObjectName(name);
        label->setFont(boldFont(u"Times New Roman"_s, 24));
        colour(label, colourOf, {});
        label->setAttribute(Qt::WA_TranslucentBackground);
        place(label, rect);
        track(label, Hover::HideHelp);
        return label;
    };
    // The shadow says the title a second time: a screen reader says it once.
    spoken_children::leaveOut(titleLabel(u"Label8"_s, m_row.titleShadow,
                                         m_row.framed ? QColor(0x80, 0x80, 0x80) : Qt::white));
    titleLabel(u"Label9"_s, m_row.titleLabel, QColor(0x00, 0x00, 0xFF));

    auto *scope = textBox(title, u"Text9"_s, m_row.scopeScrolls ? Qt::AlignLeft : Qt::AlignHCenter,
                          m_row.scopeScrolls);
    place(scope, m_row.scopeBox);
    scope->setReadOnly(true);
    colour(scope, QColor(0x00, 0x00, 0xFF), lightGrey);
    track(scope, Hover::Nothing);
    track(scope->viewport(), Hover::Nothing);
}

void DataEntryWindow::buildRows(QWidget *background)
{
    for (const std::optional<EntryRow> &row : m_row.rows) {
        if (!row)
            continue;
        const int index = static_cast<int>(row->particular);
        const QString caption = labelCaption(m_row, row->particular).toString();

        auto *label = new QLabel(caption, background);
        label->setObjectName(u"Label%1"_s.arg(index + 1));
        label->setAttribute(Qt::WA_TranslucentBackground);
        place(label, row->label, labelSize(row->particular));
        // The desktop's face may be wider than the one the layout was drawn
        // for: a caption is never cut off, its label grows to the right.
        label->resize(std::max(label->width(), label->sizeHint().width()), label->height());
        track(label, Hover::HideHelp);

        QWidget *box = nullptr;
        const Particular particular = row->particular;
        // Each box opens showing what the record holds, so that what the
        // window shows is what prints.
        if (particular == Particular::TestatorName) {
            // A box one line high: a line break in it would hide the start
            // of the name while the paper printed all of it, so Enter moves
            // on and a line break that arrives otherwise becomes a space.
            auto *edit = new QPlainTextEdit(m_particulars[particular], background);
            edit->setTabChangesFocus(true);
            // Unwrapped: a pasted name of any length stays quick to lay out.
            edit->setLineWrapMode(QPlainTextEdit::NoWrap);
            edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            edit->setFrameShape(QFrame::StyledPanel);
            connect(edit, &QPlainTextEdit::textChanged, this, [this, edit] {
                flattenName(edit);
                m_particulars.write(Particular::TestatorName, edit->toPlainText(), m_row.type);
                m_carried.settle(Particular::TestatorName);
            });
            track(edit->viewport(), Hover::ShowEntryHelp, particular);
            box = edit;
        } else {
            auto *edit = new QLineEdit(m_particulars[particular], background);
            edit->setValidator(new OneLineValidator(edit));
            connect(edit, &QLineEdit::textChanged, this, [this, particular](const QString &text) {
                m_particulars.write(particular, text, m_row.type);
                m_carried.settle(particular);
                if (particular == Particular::SigningYear)
                    applyPrintRule();
            });
            box = edit;
        }
        m_boxes[static_cast<std::size_t>(particular)] = box;
        box->setObjectName(u"Text%1"_s.arg(index + 2));
        box->setAccessibleName(caption);
        colour(box, Qt::black, boxColour(m_row.framed));
        place(box, row->box, boxSize(particular));
        track(box, Hover::ShowEntryHelp, particular);
        label->setBuddy(box);
        m_tabOrder.append(box);
    }
}

void DataEntryWindow::buildButtons(QWidget *background)
{
    const bool frame = m_row.holder == ButtonHolder::Frame;
    QFrame *holder = panel(background, frame ? u"Frame1"_s : u"Controls"_s);
    place(holder, m_row.holderRect);
    if (frame) {
        holder->setFrameShape(QFrame::Box);
    } else {
        holder->setFrameShape(QFrame::Panel);
        holder->setFrameShadow(QFrame::Raised);
    }
    colour(holder, {}, desktopBackground());
    track(holder, Hover::Nothing);

    if (m_row.holder == ButtonHolder::Panels) {
        auto *print = new PanelButton(u"Print"_s, holder);
        print->setFont(boldFont(u"Courier New"_s, 9.75));
        colour(print, Qt::black, desktopBackground());
        connect(print, &PanelButton::clicked, this, &DataEntryWindow::print);
        auto *cancelPanel = new PanelButton(u"Cancel"_s, holder);
        colour(cancelPanel, maroon, desktopBackground());
        connect(cancelPanel, &PanelButton::clicked, this, &QWidget::close);
        m_print = print;
        m_cancel = cancelPanel;
    } else {
        auto *print = new QPushButton(m_row.printCaption.toString(), holder);
        connect(print, &QPushButton::clicked, this, &DataEntryWindow::print);
        auto *cancelButton = new QPushButton(u"Cancel"_s, holder);
        connect(cancelButton, &QPushButton::clicked, this, &QWidget::close);
        // As the panels: a click leaves the keyboard in the box it was in,
        // where a refusal's OK brings it back; Tab still reaches them.
        print->setFocusPolicy(Qt::TabFocus);
        cancelButton->setFocusPolicy(Qt::TabFocus);
        m_print = print;
        m_cancel = cancelButton;
    }
    m_print->setObjectName(m_row.printName.toString());
    m_print->setAccessibleDescription(hoverPrint.toString());
    m_print->setEnabled(false);
    place(m_print, m_row.printRect);
    track(m_print, Hover::ShowPrintHelp);
    m_cancel->setObjectName(m_row.cancelName.toString());
    m_cancel->setAccessibleDescription(hoverCancel.toString());
    place(m_cancel, m_row.cancelRect);
    track(m_cancel, Hover::CancelHelp);
    m_tabOrder << m_print << m_cancel;

    // The day label of the children windows reaches down into the holder:
    // the caption is drawn over the holder's border, not hidden behind it.
    for (QLabel *label : background->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        if (label->geometry().intersects(holder->geometry()))
            label->raise();
    }
}

void DataEntryWindow::track(QWidget *widget, Hover hover, Particular particular)
{
    widget->setMouseTracking(true);
    widget->installEventFilter(this);
    m_tracked.insert(widget, {hover, particular});
}

bool DataEntryWindow::event(QEvent *event)
{
    // A window of this window's own that is not a message box (the progress
    // of its printing) gives the keyboard back to it when it goes: the
    // desktop would hand it to another window, or to none.
    if (event->type() == QEvent::ChildPolished) {
        auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child());
        // A box that waits for the user to go to it is not modal, but a box.
        if (child != nullptr && child->isWindow() && !child->isModal()
            && qobject_cast<QMessageBox *>(child) == nullptr) {
            child->installEventFilter(this);
            if (m_keys != nullptr)
                m_keys->watch(child);
        }
    }
    return QWidget::event(event);
}

bool DataEntryWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->isWindow() && watched->parent() == this) {
        // The platform may have taken the keyboard from it already, to no
        // window at all.
        const QWidget *active = QApplication::activeWindow();
        if ((active == watched || active == nullptr) && isVisible()) {
            activateWindow();
            raise();
        }
        return QWidget::eventFilter(watched, event);
    }
    // A carried box the keyboard only passes through stays marked: moving
    // through a box says nothing of whether its name belongs in this will.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        QMetaObject::invokeMethod(this, &DataEntryWindow::showDoubtOfFocusedBox,
                                  Qt::QueuedConnection);
    if (event->type() != QEvent::MouseMove)
        return QWidget::eventFilter(watched, event);
    const auto found = m_tracked.constFind(watched);
    if (found == m_tracked.cend())
        return false;
    // A move that a control does not take goes on to the controls that hold
    // it; only the innermost control under the mouse has its effect.
    auto *widget = static_cast<QWidget *>(watched);
    const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
    for (QWidget *inner = widget->childAt(at); inner != nullptr && inner != widget;
         inner = inner->parentWidget()) {
        if (m_tracked.contains(inner))
            return false;
    }
    switch (found->hover) {
    case Hover::ShowEntryHelp:
        showHelp(hoverText(m_row, found->particular), true);
        break;
    case Hover::ShowPrintHelp:
        // A disabled Print receives no mouse movements.
        if (m_print->isEnabled())
            showHelp(hoverPrint, true);
        break;
    case Hover::CancelHelp:
        showHelp(hoverCancel, m_row.cancelShowsHelp);
        break;
    case Hover::HideHelp:
        if (!m_willWaits)
            m_help->hide();
        break;
    case Hover::Nothing:
        break;
    }
    // The move still reaches the control itself.
    return false;
}

void DataEntryWindow::showHelp(QStringView text, bool show)
{
    // A will waiting at the printer stays in sight: the help line is its own.
    if (m_willWaits)
        return;
    if (m_help->toPlainText() != text)
        m_help->setPlainText(text.toString());
    if (show)
        m_help->show();
}

std::optional<Particular> DataEntryWindow::focusedParticular() const
{
    for (std::size_t index = 0; index < m_boxes.size(); ++index) {
        if (m_boxes[index] != nullptr && m_boxes[index]->hasFocus())
            return Particular(index);
    }
    return std::nullopt;
}

void DataEntryWindow::showDoubtOfFocusedBox()
{
    // While a box has the keyboard, the view shows its lines, and the help
    // line says what Print would refuse or ask about in it, in Print's own
    // words.
    const std::optional<Particular> focused = focusedParticular();
    if (m_view)
        m_view->follow(focused);
    QString words;
    if (focused) {
        for (const Doubt &doubt :
             willDoubts(m_document, m_particulars.particulars(), QDate::currentDate())) {
            if (doubt.particular == *focused) {
                words = doubt.words;
                break;
            }
        }
    }
    if (!words.isEmpty()) {
        showHelp(words, true);
        m_helpShowsDoubt = true;
    } else if (m_helpShowsDoubt) {
        m_helpShowsDoubt = false;
        if (!m_willWaits)
            m_help->hide();
    }
}

void DataEntryWindow::describeBoxes()
{
    // A screen reader reads a box's description as the box takes the
    // keyboard: whatever the window marks on a box is in it from then on,
    // and stays as long as the mark: what was typed for another will, and
    // what Print would refuse or ask about in it, in Print's own words. A
    // description that changes while its box has the keyboard is read again.
    const QList<Doubt> doubts
        = willDoubts(m_document, m_particulars.particulars(), QDate::currentDate());
    for (std::size_t index = 0; index < m_boxes.size(); ++index) {
        QWidget *box = m_boxes[index];
        if (box == nullptr)
            continue;
        const auto particular = Particular(index);
        QString description;
        if (m_carried.particulars().contains(particular)) {
            description += carriedWords;
            description += u". "_s;
        }
        for (const Doubt &doubt : doubts) {
            if (doubt.particular == particular) {
                description += doubt.words;
                description += u' ';
            }
        }
        description += hoverText(m_row, particular);
        if (box->accessibleDescription() != description)
            box->setAccessibleDescription(description);
    }
}

void DataEntryWindow::startAfresh()
{
    // No is the default: a slip of the key never loses what was typed.
    if (m_messages.show(startAfreshPrompt.toString(), MessageStyle::YesNoQuestionNoDefault,
                        startAfreshTitle.toString())
        != MessageAnswer::Yes)
        return;
    m_particulars.clear();
    // Asked from the view: typing goes on in this window's first box.
    activateWindow();
    raise();
    findChild<QWidget *>(u"Text2"_s)->setFocus(Qt::OtherFocusReason);
}

void DataEntryWindow::disablePrint()
{
    if (!m_print->isEnabled())
        return;
    m_print->setEnabled(false);
    if (m_row.holder == ButtonHolder::Panels)
        colour(m_print, Qt::black, {});
    if (m_view)
        m_view->setAffidavitEnabled(false);
}

void DataEntryWindow::showParticular(Particular particular)
{
    QWidget *box = m_boxes[static_cast<std::size_t>(particular)];
    if (box == nullptr)
        return;
    const QString &text = m_particulars[particular];
    // Emptied, a carried box has nothing left to check.
    if (text.isEmpty())
        m_carried.settle(particular);
    // The window the change was typed in already shows it: its cursor,
    // selection and undo steps are left alone. A box updated here writes
    // nothing back.
    if (auto *edit = qobject_cast<QPlainTextEdit *>(box)) {
        if (edit->toPlainText() != text) {
            const QSignalBlocker quiet(edit);
            edit->setPlainText(text);
        }
    } else if (auto *edit = qobject_cast<QLineEdit *>(box); edit->text() != text) {
        const QSignalBlocker quiet(edit);
        edit->setText(text);
    }
    if (particular == Particular::SigningYear)
        applyPrintRule();
}

void DataEntryWindow::flattenName(QPlainTextEdit *edit)
{
    // The document counts each break as one character, as its plain text
    // shows it: replacing them one for one keeps the cursor where it was.
    // Each replacement changes the text again, and lands here with no break
    // left to replace.
    const QString text = edit->toPlainText();
    const qsizetype at = text.indexOf(u'\n');
    if (at < 0)
        return;
    QTextCursor cursor(edit->document());
    cursor.joinPreviousEditBlock();
    cursor.setPosition(int(at));
    cursor.setPosition(int(at) + 1, QTextCursor::KeepAnchor);
    cursor.insertText(u" "_s);
    cursor.endEditBlock();
}

void DataEntryWindow::applyPrintRule()
{
    // Print is available while the year compares greater than one space, in
    // plain character-code order: the same rule at every change as when the
    // window opens, so that Print is never offered only to refuse a blank.
    if (m_particulars[Particular::SigningYear] > u" "_s)
        enablePrint();
    else
        disablePrint();
}

void DataEntryWindow::enablePrint()
{
    if (m_print->isEnabled())
        return;
    m_print->setEnabled(true);
    if (m_row.holder == ButtonHolder::Panels)
        colour(m_print, darkGreen, {});
    if (m_view)
        m_view->setAffidavitEnabled(true);
}

void DataEntryWindow::print() { press(Printing::Will); }

void DataEntryWindow::printAffidavit() { press(Printing::Affidavit); }

void DataEntryWindow::press(Printing printing)
{
    // The affidavit is offered only where Print is, so that it too is never
    // offered only to refuse a blank; the will's own checks follow.
    if (!m_print->isEnabled())
        return;
    // One printing at a time from a window: a second press does not print
    // twice, it brings back the window that follows the printing.
    if (m_printing) {
        m_printing->showProgress();
        return;
    }
    if (!m_carried.confirm())
        return;
    startPrinting(printing);
}

void DataEntryWindow::openSigningHelp()
{
    // A help that cannot start is told, and what is typed stays.
    try {
        m_desktop.launcher.launch(signingHelpCommand.toString(), NormalWindowWithFocus);
    } catch (const Failure &failure) {
        m_messages.show(failure.message(), MessageStyle::OkExclamation, windowTitle());
    }
}

void DataEntryWindow::setWillWaits(bool waits, const PrintedMatter &matter)
{
    m_willWaits = waits;
    m_keys->setWithdrawEnabled(waits);
    if (m_view)
        m_view->setWaiting(waits ? waitingNoteOf(matter) : QString());
    if (waits) {
        m_help->setPlainText(waitingNoteOf(matter));
        m_help->show();
        return;
    }
    m_help->hide();
    m_helpShowsDoubt = false;
    showDoubtOfFocusedBox();
}

void DataEntryWindow::closeEvent(QCloseEvent *event)
{
    // The window waits for the answer about its will, and for a withdrawal
    // to end: it is not closed from under either, nor from under a box over
    // its view, which closes with it.
    if (m_closing || WindowMessages::questionOpenOver(m_view.data())) {
        event->ignore();
        return;
    }
    if (m_printing) {
        m_closing = true;
        const QString printer = m_printing->printerName();
        // What is asked about, and what may end while it is asked.
        const PrintedMatter matter = m_printing->matter();
        const QString title = u"Withdraw The Waiting %1?"_s.arg(matter.title());
        const int answer = m_messages.show(
            u"%1 from this window has gone to the printer%2 and has not been printed.\n\n"
            u"Yes withdraws it from the printer. No leaves it to print when the printer "
            u"answers."_s.arg(matter.aAtStart(),
                              printer.isEmpty() ? QString() : u" \"%1\""_s.arg(printer)),
            MessageStyle::YesNoQuestionNoDefault, title);
        if (m_printing && answer == MessageAnswer::Yes) {
            // The printing says how the withdrawal went, and that the will
            // printed if it did so first.
            QEventLoop withdrawn;
            connect(m_printing, &WillPrinting::finished, &withdrawn, &QEventLoop::quit);
            m_printing->withdraw();
            withdrawn.exec();
        } else if (m_printing) {
            m_printing->leaveToPrint();
        } else if (m_endedWhileClosing == PrintOutcome::Printed) {
            // The will printed while the question was open: a will that has
            // printed is never closed on in silence.
            m_messages.show(answer == MessageAnswer::Yes
                                ? WillPrinting::printedBeforeWithdrawal(matter)
                                : matter.theAtStart() + u" has been printed."_s,
                            MessageStyle::OkExclamation, title);
        }
        m_endedWhileClosing.reset();
        m_closing = false;
    }
    QWidget::closeEvent(event);
}

void DataEntryWindow::startPrinting(Printing printing)
{
    switch (printing) {
    case Printing::Will:
        m_printing = m_printer.printWill(m_row.type, *this, this);
        break;
    case Printing::Copy:
        // A copy is the very will that printed, whatever has been typed since.
        m_printing = m_printer.printCopy(m_printedDocument, this);
        break;
    case Printing::Affidavit:
        m_printing = m_printer.printAffidavit(m_row.type, *this, this);
        break;
    }
    connect(m_printing, &WillPrinting::waitingChanged, this,
            [this, matter = m_printing->matter()](bool waits) { setWillWaits(waits, matter); });
    connect(m_printing, &WillPrinting::finished, this, [this, printing](PrintOutcome outcome) {
        // Copies are of the will, never of its affidavit.
        if (printing == Printing::Will)
            m_printedDocument = m_printing->document();
        const std::optional<Particular> toMend = m_printing->toMend();
        m_printing = nullptr;
        printed(outcome, printing);
        if (outcome == PrintOutcome::Refused && toMend)
            goToMend(*toMend);
    });
}

void DataEntryWindow::printed(PrintOutcome outcome, Printing printing)
{
    // A window being closed offers no copy; it says, once its question is
    // answered, how a printing that ended meanwhile went.
    if (m_closing) {
        m_endedWhileClosing = outcome;
        return;
    }
    // The copy asked for ends the print flow, said once it has printed as
    // the will was; the window stays open. A copy that failed, or may not
    // have printed, has been told of by its printing.
    // The affidavit printed is said so, and the window stays open for the
    // will; one that failed has been told of by its printing.
    if (printing == Printing::Affidavit) {
        if (outcome == PrintOutcome::Printed)
            m_messages.show(affidavitPrintedNote.toString(), MessageStyle::OkInformation,
                            affidavitTitle.toString());
        return;
    }
    if (printing == Printing::Copy) {
        if (outcome == PrintOutcome::Printed)
            m_messages.show(copyPrintedNote.toString(), MessageStyle::OkInformation,
                            copiesTitle.toString());
        return;
    }
    // Another copy is offered only of a will that was printed. Where that is
    // not known, No is the answer that cannot print a second will by mistake.
    int style = 0;
    QString prompt = copiesPrompt.toString();
    switch (outcome) {
    case PrintOutcome::Printed:
        style = MessageStyle::YesNoQuestion;
        prompt = printedNote.toString() + u'\n' + prompt;
        break;
    case PrintOutcome::NotKnown:
        // The box before this one has said the will may not have been printed.
        style = MessageStyle::YesNoQuestionNoDefault;
        break;
    case PrintOutcome::Refused:
    case PrintOutcome::PrinterFailed:
        // Nothing was printed: the window stays with what was typed.
        return;
    case PrintOutcome::PrintedBeforeWithdrawal:
        // The user wanted it not printed: no copy of it is offered.
        return;
    }
    const int answer = m_messages.show(prompt, style, copiesTitle.toString());
    if (answer != MessageAnswer::Yes) {
        close();
        return;
    }
    startPrinting(Printing::Copy);
    // The keyboard comes back to this window, wherever the question left it.
    activateWindow();
    raise();
}

void DataEntryWindow::goToMend(Particular particular)
{
    // A will refused at Print is mended in the box the refusal names first:
    // the keyboard goes there, not back to Print or wherever it was. A window
    // the user has left meanwhile keeps it there for their return.
    QWidget *box = m_boxes[static_cast<std::size_t>(particular)];
    if (box == nullptr || m_closing)
        return;
    box->setFocus(Qt::OtherFocusReason);
    // Refused in the view, where nothing is typed: the user is taken to
    // the box.
    if (m_view != nullptr && m_view->isActiveWindow()) {
        activateWindow();
        raise();
    }
}

QString DataEntryWindow::referenceFontName() const { return m_referenceBox->font().family(); }

double DataEntryWindow::referenceFontSize() const { return m_referenceBox->font().pointSizeF(); }

#include "affidavit_document.h"
#include "common_blocks.h"
#include "data_entry_window.h"
#include "desktop_doubles.h"
#include "panel_button.h"
#include "paper_marks.h"
#include "quillmere_application.h"
#include "will_documents.h"
#include "will_particulars_model.h"
#include "will_printer.h"
#include "will_windows.h"
#include "window_platform.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(WillType)
Q_DECLARE_METATYPE(PrintOutcome)
Q_DECLARE_METATYPE(std::optional<Particular>)

namespace {

/// What a screen reader reads of each box as it takes the keyboard: its name
/// and description at that moment, before anything the program does after.
class FocusListener final : public QObject {
public:
    struct Heard {
        QString name;
        QString description;
    };
    QList<Heard> heard;

    FocusListener() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn && watched->isWidgetType()) {
            const QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(watched);
            heard.append(
                {accessible->text(QAccessible::Name), accessible->text(QAccessible::Description)});
        }
        return false;
    }
};

/// Writes down each will it is asked to print, with the lines composed from
/// the record as they stand then, and ends each printing just after, the way
/// a printing does: with its outcome, after a message over the window when the
/// will was not printed.
class RecordingWillPrinter final : public WillPrinter {
public:
    RecordingWillPrinter(MessageBox &messages, const WillParticularsModel &record)
        : m_messages(messages)
        , m_record(record)
    {
    }
    QList<WillType> printed;
    QStringList lastLines; ///< every line of the will printed last
    QString fontName;
    double fontSize = 0;
    PrintOutcome outcome = PrintOutcome::Printed;
    std::optional<Particular> toMend; ///< of a refusal

    WillPrinting *printWill(WillType type, const ReferenceFontSource &font,
                            QWidget *window) override
    {
        printed << type;
        lastLines.clear();
        for (const ComposedPage &page : compose(willDocument(type), m_record.particulars()))
            for (const ComposedLine &line : page)
                lastLines << line.text;
        fontName = font.referenceFontName();
        fontSize = font.referenceFontSize();
        return finish(window, lastLines.join(u'\n').toUtf8());
    }

    /// Each copy: the document it was given.
    QList<QByteArray> copies;

    WillPrinting *printCopy(const QByteArray &document, QWidget *window) override
    {
        printed << printed.last();
        copies << document;
        return finish(window, document);
    }

    /// Each affidavit asked for, by its will's type.
    QList<WillType> affidavits;

    WillPrinting *printAffidavit(WillType type, const ReferenceFontSource &,
                                 QWidget *window) override
    {
        affidavits << type;
        return finish(window, QByteArray("affidavit"), affidavitMatter);
    }

private:
    /// A printing with the document it "sent", ending with the outcome set.
    class Printing final : public WillPrinting {
    public:
        Printing(QObject *parent, const QByteArray &document, std::optional<Particular> toMend,
                 PrintedMatter matter)
            : WillPrinting(parent, matter)
        {
            setDocument(document);
            setToMend(toMend);
        }
    };

    WillPrinting *finish(QWidget *window, const QByteArray &document,
                         PrintedMatter matter = willMatter)
    {
        // A printing still under way when the test ends goes with the printer.
        auto *printing = new Printing(&m_printings, document,
                                      outcome == PrintOutcome::Refused ? toMend : std::nullopt,
                                      matter);
        QTimer::singleShot(0, printing, [this, printing, window = QPointer<QWidget>(window)] {
            switch (outcome) {
            case PrintOutcome::PrinterFailed:
                m_messages.showOver(window, u"The printer is stopped."_s,
                                    MessageStyle::OkExclamation,
                                    u"Unable To Print, Please Check Your Printer"_s);
                break;
            case PrintOutcome::NotKnown:
                m_messages.showOver(window, u"The print server stopped answering."_s,
                                    MessageStyle::OkExclamation,
                                    u"The Will May Not Have Been Printed"_s);
                break;
            case PrintOutcome::Refused:
                m_messages.showOver(window,
                                    u"The will cannot be printed with a blank: fill in the month, "
                                    u"then print again."_s,
                                    MessageStyle::OkExclamation,
                                    u"This Will Cannot Be Printed Yet"_s);
                break;
            case PrintOutcome::PrintedBeforeWithdrawal:
                m_messages.showOver(window, u"The will was printed before it could be withdrawn."_s,
                                    MessageStyle::OkExclamation, u"The Will Was Printed"_s);
                break;
            case PrintOutcome::Printed:
                break;
            }
            emit printing->finished(outcome);
            printing->deleteLater();
        });
        return printing;
    }

    MessageBox &m_messages;
    const WillParticularsModel &m_record;
    QObject m_printings;
};

} // namespace

class tst_DataEntryWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensAfresh_data();
    void opensAfresh();
    void rowsLabelsAndHoverTexts_data() { opensAfresh_data(); }
    void rowsLabelsAndHoverTexts();
    void scopeAndDayTexts_data();
    void scopeAndDayTexts();
    void eachBoxWritesItsParticular();
    void aBoxHoldsOneLine_data();
    void aBoxHoldsOneLine();
    void printRule_data();
    void printRule();
    void printFollowsTheYearBothWays();
    void aDisabledPrintLooksDisabled_data();
    void aDisabledPrintLooksDisabled();
    void panelsOfTheUnframedWindow();
    void hover_data();
    void hover();
    void copies_data();
    void copies();
    void theAffidavitKeyPrintsFromEveryControl_data();
    void theAffidavitKeyPrintsFromEveryControl();
    void theAffidavitAsksAboutCarriedNamesAsPrintDoes();
    void aWillThatPrintsWhileClosingAsksIsSaidPrinted_data();
    void aWillThatPrintsWhileClosingAsksIsSaidPrinted();
    void cancelClosesAtOnce();
    void escapeDoesWhatCancelDoes_data() { opensAfresh_data(); }
    void escapeDoesWhatCancelDoes();
    void aNewWindowShowsTheRecord();
    void anotherOpenWindowShowsEachChange();
    void typingIsLeftUndisturbed();
    void everyPrintedParticularHasABox_data() { opensAfresh_data(); }
    void everyPrintedParticularHasABox();
    void keyboardOnly_data();
    void keyboardOnly();
    void eachBoxIsHeardWithItsMarks();
    void aRefusalLeavesTheKeyboardInTheBoxItNames_data();
    void aRefusalLeavesTheKeyboardInTheBoxItNames();
    void whatHidesOrDecoratesIsNotHeard();

private:
    DataEntryWindow *open(WillType type);
    template<typename T = QWidget> T *child(WillType type, const QString &name)
    {
        return m_windows->openWindow(type)->findChild<T *>(name);
    }
    static void moveOver(QWidget *widget)
    {
        // A Wayland client cannot move the pointer: the move comes to the
        // window as the compositor sends it.
        if (onWayland())
            QTest::mouseMove(widget->window()->windowHandle(),
                             widget->mapTo(widget->window(), widget->rect().center()));
        else
            QTest::mouseMove(widget, widget->rect().center());
    }
    /// The next control the Tab key reaches, enabled or not.
    static QWidget *nextTabStop(QWidget *widget)
    {
        QWidget *next = widget->nextInFocusChain();
        while (!(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        return next;
    }

    FakeDesktop *m_desktop = nullptr;
    WillParticularsModel *m_particulars = nullptr;
    RecordingWillPrinter *m_printer = nullptr;
    WillWindows *m_windows = nullptr;
};

void tst_DataEntryWindow::init()
{
    m_desktop = new FakeDesktop;
    m_particulars = new WillParticularsModel;
    m_printer = new RecordingWillPrinter(m_desktop->messages, *m_particulars);
    m_windows = new WillWindows([this](WillType type) -> QWidget * {
        return new DataEntryWindow(catalogueRow(type), *m_particulars, m_desktop->services(),
                                   *m_printer);
    });
}

void tst_DataEntryWindow::cleanup()
{
    delete m_windows;
    delete m_printer;
    delete m_particulars;
    delete m_desktop;
}

DataEntryWindow *tst_DataEntryWindow::open(WillType type)
{
    m_windows->show(type);
    auto *window = static_cast<DataEntryWindow *>(m_windows->openWindow(type));
    waitForKeyboard(window);
    return window;
}

void tst_DataEntryWindow::opensAfresh_data()
{
    QTest::addColumn<WillType>("type");
    for (const WillTypeRow &row : willTypeCatalogue())
        QTest::newRow(row.window.toLatin1().constData()) << row.type;
}

void tst_DataEntryWindow::opensAfresh()
{
    QFETCH(WillType, type);
    const WillTypeRow &row = catalogueRow(type);
    m_desktop->screen.size = QSize(19215, 10815);

    DataEntryWindow *window = open(type);

    QCOMPARE(window->objectName(), row.window.toString());
    QCOMPARE(window->windowTitle(), row.caption.toString());
    QCOMPARE(window->size(), QSize(row.size.width() / 15, row.size.height() / 15));
    QCOMPARE(window->minimumSize(), window->maximumSize());
    // A Wayland client cannot place its windows: the compositor does.
    if (onWayland())
        qInfo("on Wayland the compositor places the window: its centring is not checked");
    else
        QCOMPARE(window->pos(),
                 QPoint((19215 - row.size.width()) / 2 / 15, (10815 - row.size.height()) / 2 / 15));
    const Qt::WindowFlags flags = window->windowFlags();
    QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    // A tool window stays out of the task bar; the unframed will8 is in it.
    QCOMPARE(flags.testFlag(Qt::FramelessWindowHint), !row.framed);
    QCOMPARE((flags & Qt::WindowType_Mask) == Qt::Tool, row.framed);

    QCOMPARE(child<QTextEdit>(type, u"Text9"_s)->toPlainText(), row.scope.toString());
    QVERIFY(child<QTextEdit>(type, u"Text9"_s)->isReadOnly());
    // A screen reader hears the will type in words, whatever the caption.
    QCOMPARE(window->accessibleName(), willTypeInWords(type));
    QCOMPARE(window->accessibleDescription(), row.scope.toString());
    QVERIFY(child(type, u"Help"_s)->isHidden());
    QVERIFY(!child(type, row.printName.toString())->isEnabled());
    QCOMPARE(QApplication::focusWidget(), child(type, u"Text2"_s));
    QCOMPARE(child<QLabel>(type, u"Label9"_s)->text(), row.title.toString());
    QCOMPARE(child<QLabel>(type, u"Label8"_s)->text(), row.title.toString());
    // The hidden box carries the reference font of every will printed here.
    QVERIFY(child(type, u"Text1"_s)->isHidden());
    QCOMPARE(window->referenceFontName(), u"Courier New"_s);
    QCOMPARE(window->referenceFontSize(), 12.0);
    if (row.holder != ButtonHolder::Panels)
        QCOMPARE(child<QPushButton>(type, row.printName.toString())->text(),
                 row.printCaption.toString());
}

void tst_DataEntryWindow::rowsLabelsAndHoverTexts()
{
    QFETCH(WillType, type);
    const WillTypeRow &row = catalogueRow(type);
    open(type);

    // GIVEN the rows a will type has: five, six or seven
    const QList<int> present = type == WillType::HusbandSimple || type == WillType::WifeSimple
        ? QList<int>{2, 3, 6, 7, 8}
        : type == WillType::HusbandChildren || type == WillType::WifeChildren
        ? QList<int>{2, 3, 4, 5, 6, 7, 8}
        : QList<int>{2, 3, 4, 6, 7, 8};
    QWidget *previous = nullptr;
    for (int box = 2; box <= 8; ++box) {
        QWidget *entry = child(type, u"Text%1"_s.arg(box));
        auto *label = child<QLabel>(type, u"Label%1"_s.arg(box - 1));
        QCOMPARE(entry != nullptr, present.contains(box));
        QCOMPARE(label != nullptr, present.contains(box));
        if (!entry)
            continue;
        const auto particular = Particular(box - 2);
        QCOMPARE(label->text(), labelCaption(row, particular).toString());
        QCOMPARE(entry->accessibleName(), label->text());
        QCOMPARE(entry->accessibleDescription(), hoverText(row, particular).toString());
        // What assistive technology is told, through Qt's accessibility layer.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(entry);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), label->text());
        QCOMPARE(accessible->text(QAccessible::Description), hoverText(row, particular).toString());
        QCOMPARE(accessible->role(), QAccessible::EditableText);
        QVERIFY(label->geometry().top()
                < entry->geometry().top()); // the label stands above its box
        // The Tab key goes from box to box, top to bottom.
        if (previous)
            QCOMPARE(nextTabStop(previous), entry);
        previous = entry;
    }
    // A label that reaches into the button holder is drawn over its border.
    QWidget *holder = child(type, row.holder == ButtonHolder::Frame ? u"Frame1"_s : u"Controls"_s);
    const QObjectList stacking = holder->parentWidget()->children();
    for (QLabel *label : holder->parentWidget()->findChildren<QLabel *>(
             QRegularExpression(u"^Label[1-7]$"_s), Qt::FindDirectChildrenOnly)) {
        if (label->geometry().intersects(holder->geometry()))
            QVERIFY2(stacking.indexOf(label) > stacking.indexOf(holder),
                     qPrintable(label->objectName()));
    }
    QCOMPARE(nextTabStop(previous), child(type, row.printName.toString()));
    QCOMPARE(nextTabStop(child(type, row.printName.toString())),
             child(type, row.cancelName.toString()));
}

void tst_DataEntryWindow::scopeAndDayTexts_data()
{
    // What each window tells the person choosing a will: it must say what the
    // printed will does.
    QTest::addColumn<WillType>("type");
    QTest::addColumn<QString>("scope");
    // clang-format off
    QTest::newRow("Will5") << WillType::HusbandSimple
        << u"Scope Of This Will: A Husband leaving everything to his wife."_s;
    QTest::newRow("Will6") << WillType::WifeSimple
        << u"Scope Of This Will: A Wife leaving everything to her Husband."_s;
    QTest::newRow("Main") << WillType::HusbandChildren
        << u"Scope Of This Will: A Husband leaving everything to his wife, if his wife dies before him This document Leaves everything to his children."_s;
    QTest::newRow("Will2") << WillType::WifeChildren
        << u"Scope Of This Will: A Wife leaving everything to her Husband, if her Husband dies before her This document Leaves everything to her children."_s;
    QTest::newRow("will3") << WillType::HusbandSiblings
        << u"Scope Of This Will: Husband leaving everything to his wife, since the couple have no children, if the wife dies before the husband leaving everything, in equal parts, to the husband's own brothers and sisters (not the wife's) who are alive at the husband's death; if one of them dies before the husband, his or her children get nothing, and if none of them is alive at the husband's death the will gives nothing to anyone. "_s;
    QTest::newRow("will4") << WillType::WifeSiblings
        << u"Scope Of This Will: Wife leaving everything to Her Husband, since the couple have no children, if the Husband dies before the Wife leaving everything, in equal parts, to the wife's own brothers and sisters (not the husband's) who are alive at the wife's death; if one of them dies before the wife, his or her children get nothing, and if none of them is alive at the wife's death the will gives nothing to anyone. "_s;
    QTest::newRow("will7") << WillType::SingleParents
        << u"Scope Of This Will: Single person, leaving everything in two equal parts to that person's parents; if one parent dies before that person, everything to the other parent; if both die before that person, everything in equal parts to his or her brothers and sisters."_s;
    QTest::newRow("will8") << WillType::SingleSiblings
        << u"Single person, leaving everything in equal parts to the brothers and sisters that person has on the day the will is signed, and if one of those brothers or sisters dies before that single person, leaving the share of that brother or sister to their children alive at that person's death (in equal parts), and if that brother or sister leaves no such children, that share goes to no one under the will."_s;
    // clang-format on
}

void tst_DataEntryWindow::scopeAndDayTexts()
{
    QFETCH(WillType, type);
    QFETCH(QString, scope);
    open(type);

    auto *box = child<QTextEdit>(type, u"Text9"_s);
    QCOMPARE(box->toPlainText(), scope);
    // The whole text can be read in its box: it fits, or the box scrolls.
    QVERIFY(box->document()->size().height() <= box->viewport()->height()
            || box->verticalScrollBar()->maximum() > 0);
    // The day is asked for as it is to print: "First", never "Frist".
    QCOMPARE(child<QLabel>(type, u"Label5"_s)->text(),
             u" Enter Day Of The Month Spelled Out Example  ( First,Thirty First)"_s);
    QCOMPARE(child(type, u"Text6"_s)->accessibleDescription(),
             u"Spell out the day of the month if it is the 1st of June, you type First and "
             u"press the TAB key."_s);
}

void tst_DataEntryWindow::eachBoxWritesItsParticular()
{
    open(WillType::WifeChildren);
    QTest::keyClicks(child(WillType::WifeChildren, u"Text2"_s), u"Ann Lee"_s);
    for (int box = 3; box <= 8; ++box)
        QTest::keyClicks(child(WillType::WifeChildren, u"Text%1"_s.arg(box)), u"v%1 "_s.arg(box));

    QCOMPARE((*m_particulars)[Particular::TestatorName], u"Ann Lee"_s);
    for (int box = 3; box <= 8; ++box)
        QCOMPARE((*m_particulars)[Particular(box - 2)], u"v%1 "_s.arg(box)); // whole, untrimmed

    // Emptying a box writes the empty text.
    child<QLineEdit>(WillType::WifeChildren, u"Text5"_s)->clear();
    QCOMPARE((*m_particulars)[Particular::GuardianName], QString());
}

void tst_DataEntryWindow::aBoxHoldsOneLine_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>(
        "typed"); ///< "|" stands for Enter, "#" for keypad Enter, "<" for Backspace
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    // clang-format off
    QTest::newRow("Enter moves on from the name")      << u"Text2"_s << u"Anna Berg|Lund"_s             << QString()                << u"Anna Berg"_s;
    QTest::newRow("keypad Enter moves on from the name") << u"Text2"_s << u"Anna Berg#Lund"_s           << QString()                << u"Anna Berg"_s;
    QTest::newRow("Enter then Backspace")              << u"Text2"_s << u"John Michael Carter|<"_s     << QString()                << u"John Michael Carter"_s;
    QTest::newRow("Enter moves on from a line box")    << u"Text3"_s << u"Bo|Lund"_s                   << QString()                << u"Bo"_s;
    QTest::newRow("name pasted with a line feed")      << u"Text2"_s << u"Anna "_s                     << u"Berg\nLund"_s          << u"Anna Berg Lund"_s;
    QTest::newRow("name pasted with CR LF")            << u"Text2"_s << QString()                      << u"Anna Berg\r\nLund"_s   << u"Anna Berg Lund"_s;
    QTest::newRow("name pasted with a line separator") << u"Text2"_s << QString()                      << u"Anna Berg\u2028Lund"_s << u"Anna Berg Lund"_s;
    QTest::newRow("line box pasted with a line feed")  << u"Text3"_s << QString()                      << u"Bo\nLund"_s            << u"Bo Lund"_s;
    QTest::newRow("line box pasted with CR LF")        << u"Text3"_s << u"Bo "_s                       << u"\r\nLund"_s            << u"Bo  Lund"_s;
    QTest::newRow("line box pasted with a separator")  << u"Text3"_s << QString()                      << u"Bo\u2028Lund\u2029"_s  << u"Bo Lund "_s;
    // clang-format on
}

void tst_DataEntryWindow::aBoxHoldsOneLine()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    if (!pasted.isEmpty() && onWayland())
        QSKIP("a Wayland clipboard belongs to a seat, and the headless compositor has none");
    const WillType type = WillType::HusbandSimple;
    open(type);
    const Particular particular
        = box == u"Text2"_s ? Particular::TestatorName : Particular::FirstNominee;
    QWidget *entry = child(type, box);
    entry->setFocus();

    // WHEN the keys go wherever the focus is, as a person's typing does
    for (const QChar c : typed) {
        if (c == u'|')
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else if (c == u'#')
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
        else if (c == u'<')
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        else
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    if (!pasted.isEmpty()) {
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keySequence(entry, QKeySequence::Paste);
    }

    // THEN the box shows one line, and it is the field and the printed line
    const QString visible = box == u"Text2"_s ? qobject_cast<QPlainTextEdit *>(entry)->toPlainText()
                                              : qobject_cast<QLineEdit *>(entry)->text();
    QCOMPARE(visible, shown);
    QCOMPARE((*m_particulars)[particular], shown);
    if (typed.contains(u'|') || typed.contains(u'#'))
        QCOMPARE(QApplication::focusWidget(), nextTabStop(entry));
    if (auto *name = qobject_cast<QPlainTextEdit *>(entry))
        QCOMPARE(name->document()->blockCount(), 1);
    child<QLineEdit>(type, u"Text8"_s)->setText(u"1999"_s);
    m_desktop->messages.answers = {MessageAnswer::Yes};
    QTest::mouseClick(child(type, u"Husband"_s), Qt::LeftButton);
    QVERIFY(m_printer->lastLines.contains(NameIndent + shown));
}

void tst_DataEntryWindow::printRule_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("one space") << u" "_s << false;
    QTest::newRow("a control character") << u"\u0001"_s << false;
    QTest::newRow("1") << u"1"_s << true;
    QTest::newRow("0") << u"0"_s << true;
    QTest::newRow("letter") << u"x"_s << true;
    QTest::newRow("space then digit") << u" 9"_s << true;
    QTest::newRow("two spaces") << u"  "_s << true;
}

void tst_DataEntryWindow::printRule()
{
    QFETCH(QString, year);
    QFETCH(bool, enabled);
    open(WillType::SingleParents);

    child<QLineEdit>(WillType::SingleParents, u"Text8"_s)
        ->setText(year); // as typing or pasting does

    QCOMPARE(child(WillType::SingleParents, u"husband"_s)->isEnabled(), enabled);
}

void tst_DataEntryWindow::printFollowsTheYearBothWays()
{
    open(WillType::WifeSimple);
    auto *box = child<QLineEdit>(WillType::WifeSimple, u"Text8"_s);
    QTest::keyClicks(box, u"1996"_s);
    QVERIFY(child(WillType::WifeSimple, u"Husband"_s)->isEnabled());
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(box, Qt::Key_Backspace);

    // Erased again, the year leaves Print as it was when the window opened.
    QCOMPARE((*m_particulars)[Particular::SigningYear], QString());
    QVERIFY(!child(WillType::WifeSimple, u"Husband"_s)->isEnabled());
}

void tst_DataEntryWindow::aDisabledPrintLooksDisabled_data() { opensAfresh_data(); }

void tst_DataEntryWindow::aDisabledPrintLooksDisabled()
{
    QFETCH(WillType, type);
    const WillTypeRow &row = catalogueRow(type);
    open(type);
    QWidget *print = child(type, row.printName.toString());
    // A button paints its caption in the colour of its state; will8's panels
    // carry no caption and keep their own colours.
    const QPalette::ColorRole role
        = row.holder == ButtonHolder::Panels ? QPalette::WindowText : QPalette::ButtonText;
    const QColor enabledColour = print->palette().color(QPalette::Active, role);
    const QColor disabledColour = print->palette().color(QPalette::Disabled, role);

    if (row.holder == ButtonHolder::Panels) {
        QCOMPARE(disabledColour, QColor(Qt::black));
    } else {
        QVERIFY(disabledColour != enabledColour);
        // The caption as painted: some pixels in the disabled colour, none in
        // the enabled one.
        const QImage disabled = print->grab().toImage();
        bool greyed = false;
        for (int y = 0; y < disabled.height(); ++y) {
            for (int x = 0; x < disabled.width(); ++x) {
                QVERIFY(disabled.pixelColor(x, y) != enabledColour);
                greyed = greyed || disabled.pixelColor(x, y) == disabledColour;
            }
        }
        QVERIFY(greyed);
    }
    child<QLineEdit>(type, u"Text8"_s)->setText(u"1999"_s);
    QVERIFY(print->isEnabled());
    if (row.holder == ButtonHolder::Panels)
        QCOMPARE(print->palette().color(QPalette::Active, role), QColor(0, 128, 0));
}

void tst_DataEntryWindow::panelsOfTheUnframedWindow()
{
    open(WillType::SingleSiblings);
    auto *print = child<PanelButton>(WillType::SingleSiblings, u"Husband"_s);
    auto *cancel = child<PanelButton>(WillType::SingleSiblings, u"Command3D1"_s);
    QVERIFY(print && cancel);
    QCOMPARE(print->palette().color(QPalette::WindowText), QColor(Qt::black));
    QCOMPARE(print->font().family(), u"Courier New"_s);
    QCOMPARE(print->font().pointSizeF(), 9.75);
    QCOMPARE(cancel->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    // Each panel is told apart by its caption, in the panel's colour: a
    // disabled Print's black, not greyed.
    const auto captionPixels = [](QWidget *panel, const QColor &colour) {
        const QImage image = panel->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                count += std::abs(pixel.red() - colour.red()) < 24
                    && std::abs(pixel.green() - colour.green()) < 24
                    && std::abs(pixel.blue() - colour.blue()) < 24;
            }
        }
        return count;
    };
    constexpr int aCaption = 20; ///< pixels: more than any border or focus mark
    QVERIFY(!print->isEnabled());
    QVERIFY(captionPixels(print, Qt::black) > aCaption);
    QVERIFY(captionPixels(cancel, QColor(128, 0, 0)) > aCaption);

    QCOMPARE(child(WillType::SingleSiblings, u"Text2"_s)->palette().color(QPalette::Base),
             QColor(0xFFFFE0));
    QCOMPARE(
        child<QLabel>(WillType::SingleSiblings, u"Label8"_s)->palette().color(QPalette::WindowText),
        QColor(Qt::white));

    QTest::keyClicks(child(WillType::SingleSiblings, u"Text8"_s), u"2001"_s);

    QVERIFY(print->isEnabled());
    QCOMPARE(print->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    QVERIFY(captionPixels(print, QColor(0, 128, 0)) > aCaption);
    // A click on the enabled panel prints, as a button does.
    m_desktop->messages.answers = {MessageAnswer::Yes};
    QTest::mouseClick(print, Qt::LeftButton);
    QTRY_COMPARE(m_printer->printed.size(), 2);
}

void tst_DataEntryWindow::hover_data()
{
    QTest::addColumn<WillType>("type");
    QTest::addColumn<bool>("printEnabled");
    QTest::addColumn<QString>("before"); ///< control the mouse is over first, or nothing
    QTest::addColumn<QString>("over");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("text");

    const QString print = u"Click Once here to print out the will"_s;
    const QString cancel = u"Don't Print out will and return to Main Menu"_s;
    const QString year = u"Enter the year in a number format such as 1999"_s;
    // clang-format off
    QTest::newRow("entry box shows its help")        << WillType::HusbandChildren << false << QString()      << u"Text4"_s      << true  << catalogueRow(WillType::HusbandChildren).hover4.toString();
    QTest::newRow("label hides, text stays")         << WillType::HusbandChildren << false << u"Text8"_s     << u"Label3"_s     << false << year;
    QTest::newRow("title panel hides")               << WillType::HusbandSimple   << false << u"Text8"_s    << u"title"_s      << false << year;
    QTest::newRow("bare panel hides")                << WillType::HusbandSimple   << false << u"Text8"_s     << u"Panel3D1"_s   << false << year;
    QTest::newRow("scope text changes nothing")      << WillType::HusbandSimple   << false << u"Text8"_s     << u"Text9"_s      << true  << year;
    QTest::newRow("button panel changes nothing")    << WillType::HusbandSimple   << false << u"Text8"_s     << u"Controls"_s   << true  << year;
    QTest::newRow("disabled Print changes nothing")  << WillType::HusbandSimple   << false << u"Text8"_s     << u"Husband"_s    << true  << year;
    QTest::newRow("enabled Print shows its help")    << WillType::HusbandSimple   << true  << u"Text8"_s     << u"Husband"_s    << true  << print;
    QTest::newRow("Cancel shows its help")           << WillType::WifeSimple      << false << QString()      << u"Command2"_s   << true  << cancel;
    QTest::newRow("Will2 Cancel stays hidden")       << WillType::WifeChildren    << false << QString()      << u"Command2"_s   << false << cancel;
    QTest::newRow("Will2 Cancel replaces shown text") << WillType::WifeChildren   << true  << u"Husband"_s   << u"Command2"_s   << true  << cancel;
    QTest::newRow("will8 lower panel stays hidden")  << WillType::SingleSiblings  << false << QString()      << u"Command3D1"_s << false << cancel;
    QTest::newRow("will8 upper panel once enabled")  << WillType::SingleSiblings  << true  << QString()      << u"Husband"_s    << true  << print;
    QTest::newRow("will8 disabled panel")            << WillType::SingleSiblings  << false << QString()      << u"Husband"_s    << false << QString();
    // clang-format on
}

void tst_DataEntryWindow::hover()
{
    QFETCH(WillType, type);
    QFETCH(bool, printEnabled);
    QFETCH(QString, before);
    QFETCH(QString, over);
    QFETCH(bool, shown);
    QFETCH(QString, text);
    open(type);
    if (printEnabled)
        child<QLineEdit>(type, u"Text8"_s)->setText(u"1999"_s);
    if (!before.isEmpty())
        moveOver(child(type, before));

    moveOver(child(type, over));

    auto *help = child<QTextEdit>(type, u"Help"_s);
    QCOMPARE(help->isVisible(), shown);
    QCOMPARE(help->toPlainText(), text);
}

void tst_DataEntryWindow::theAffidavitKeyPrintsFromEveryControl_data()
{
    QTest::addColumn<WillType>("type");
    QTest::newRow("framed, push buttons") << WillType::HusbandChildren;
    QTest::newRow("unframed, panels") << WillType::SingleSiblings;
}

void tst_DataEntryWindow::theAffidavitKeyPrintsFromEveryControl()
{
    QFETCH(WillType, type);
    DataEntryWindow *window = open(type);
    const auto &shown = m_desktop->messages.shown;
    const auto press = [] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A,
                        Qt::ControlModifier | Qt::ShiftModifier);
    };
    const auto textOf = [](QWidget *control) {
        if (auto *edit = qobject_cast<QPlainTextEdit *>(control))
            return edit->toPlainText();
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            return edit->text();
        return QString();
    };

    // GIVEN no year yet: the key, like Print, is not offered (it would
    // only be refused)
    press();
    QCOMPARE(m_printer->affidavits, QList<WillType>());
    QVERIFY(shown.isEmpty());

    // WHEN the year is typed, and the key pressed in every control Tab reaches
    QTest::keyClicks(child(type, u"Text8"_s), u"1996"_s);
    QWidget *first = child(type, u"Text2"_s);
    first->setFocus();
    QWidget *control = first;
    int presses = 0;
    do {
        const QString before = textOf(control);
        press();
        ++presses;
        // THEN each prints the affidavit for this will type, said so with OK,
        // no copies question, and types nothing into the box
        QTRY_COMPARE(shown.size(), presses);
        QCOMPARE(m_printer->affidavits, QList<WillType>(presses, type));
        QCOMPARE(shown.last().prompt, u"The affidavit has been printed."_s);
        QCOMPARE(shown.last().title, u"Affidavit of Execution"_s);
        QCOMPARE(shown.last().style, MessageStyle::OkInformation);
        QCOMPARE(shown.last().owner, window);
        QCOMPARE(textOf(control), before);
        control = nextTabStop(control);
        control->setFocus();
    } while (control != first);
    QVERIFY(presses >= 8);
    // AND no will is printed, and the window stays open for it
    QCOMPARE(m_printer->printed, QList<WillType>());
    QCOMPARE(m_windows->openWindow(type), window);
}

void tst_DataEntryWindow::theAffidavitAsksAboutCarriedNamesAsPrintDoes()
{
    // GIVEN a name typed in a wife's will, and a single person's will with a year
    m_particulars->write(Particular::FirstNominee, u"Bob Stone"_s, WillType::WifeSimple);
    open(WillType::SingleParents);
    QTest::keyClicks(child(WillType::SingleParents, u"Text8"_s), u"2001"_s);
    const auto &shown = m_desktop->messages.shown;

    // WHEN the affidavit is asked for, and the question answered No
    m_desktop->messages.answers = {MessageAnswer::No};
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);

    // THEN it is the question Print asks, and nothing is printed
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.first().title, DataEntryWindow::carriedTitle.toString());
    QCOMPARE(m_printer->affidavits, QList<WillType>());

    // AND with Yes the affidavit prints
    m_desktop->messages.answers = {MessageAnswer::Yes};
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_COMPARE(m_printer->affidavits, QList<WillType>{WillType::SingleParents});
    QTRY_COMPARE(shown.last().prompt, u"The affidavit has been printed."_s);
}

void tst_DataEntryWindow::copies_data()
{
    QTest::addColumn<PrintOutcome>("outcome");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("style"); ///< of the copies question; 0: none is asked
    QTest::addColumn<QString>("prompt"); ///< of the copies question
    QTest::addColumn<int>("printings");
    QTest::addColumn<bool>("open");
    const QString question = u"Would You Like Another Copy Of This Will"_s;
    const QString printed = u"The will has been printed.\n"_s + question;
    // clang-format off
    QTest::newRow("printed, Yes prints once more and stays open")
        << PrintOutcome::Printed       << MessageAnswer::Yes << MessageStyle::YesNoQuestion          << printed  << 2 << true;
    QTest::newRow("printed, No closes")
        << PrintOutcome::Printed       << MessageAnswer::No  << MessageStyle::YesNoQuestion          << printed  << 1 << false;
    QTest::newRow("not known asks with No the default, and says nothing of printed")
        << PrintOutcome::NotKnown      << MessageAnswer::No  << MessageStyle::YesNoQuestionNoDefault << question << 1 << false;
    QTest::newRow("a printer failure asks nothing and stays open")
        << PrintOutcome::PrinterFailed << MessageAnswer::No  << 0                                    << QString() << 1 << true;
    QTest::newRow("a refused will asks nothing and stays open")
        << PrintOutcome::Refused       << MessageAnswer::No  << 0                                    << QString() << 1 << true;
    QTest::newRow("a will withdrawn too late is never offered again")
        << PrintOutcome::PrintedBeforeWithdrawal << MessageAnswer::No << 0                           << QString() << 1 << true;
    // clang-format on
}

void tst_DataEntryWindow::copies()
{
    QFETCH(PrintOutcome, outcome);
    QFETCH(int, answer);
    QFETCH(int, style);
    QFETCH(QString, prompt);
    QFETCH(int, printings);
    QFETCH(bool, open);
    this->open(WillType::HusbandSiblings);
    QWidget *window = m_windows->openWindow(WillType::HusbandSiblings);
    QTest::keyClicks(child(WillType::HusbandSiblings, u"Text8"_s), u"1996"_s);
    m_printer->outcome = outcome;
    const bool told = outcome != PrintOutcome::Printed;
    m_desktop->messages.answers = told ? QList<int>{MessageAnswer::Ok, answer} : QList<int>{answer};
    // A window manager that leaves the keyboard on another window after the
    // question.
    QWidget elsewhere;
    m_desktop->messages.whileShown = [this, &elsewhere] {
        // The box said once a copy has printed comes while the user may be
        // anywhere: where it leaves the keyboard is the desktop's box's own
        // business, as for any box (see tst_qt_desktop).
        if (m_desktop->messages.shown.last().style == MessageStyle::OkInformation)
            return;
        elsewhere.show();
        elsewhere.activateWindow();
        // Another will is typed elsewhere while the question waits.
        m_particulars->write(Particular::TestatorName, u"Typed While Asked"_s);
    };
    m_particulars->write(Particular::TestatorName, u"Ann Lee"_s);

    QTest::mouseClick(child(WillType::HusbandSiblings, u"Husband"_s), Qt::LeftButton);
    // A second press while the will prints prints nothing more.
    QTest::mouseClick(child(WillType::HusbandSiblings, u"Husband"_s), Qt::LeftButton);

    const auto &shown = m_desktop->messages.shown;
    // A copy asked for is said to have printed, as the will was.
    const bool copyPrinted = printings == 2;
    QTRY_COMPARE(shown.size(), (told ? 1 : 0) + (style != 0 ? 1 : 0) + (copyPrinted ? 1 : 0));
    QTRY_COMPARE(m_printer->printed, QList<WillType>(printings, WillType::HusbandSiblings));
    // Every box belongs to the window it speaks for.
    for (const FakeMessageBox::Shown &box : shown)
        QCOMPARE(box.owner, window);
    if (style != 0) {
        const FakeMessageBox::Shown &question = shown.at(told ? 1 : 0);
        QCOMPARE(question.prompt, prompt);
        QCOMPARE(question.title, u"Copies"_s);
        QCOMPARE(question.style, style);
    }
    if (copyPrinted) {
        QCOMPARE(shown.last().prompt, u"The copy has been printed."_s);
        QCOMPARE(shown.last().title, u"Copies"_s);
        QCOMPARE(shown.last().style, MessageStyle::OkInformation);
    }
    QTRY_COMPARE(m_windows->openWindow(WillType::HusbandSiblings) != nullptr, open);
    if (answer == MessageAnswer::Yes) {
        // The keyboard is back in the window, wherever the desktop left it.
        if (onWayland())
            qInfo("on Wayland only the compositor moves the keyboard between windows: "
                  "its return to the window is not checked");
        else
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), window, 30000);
    }
    QCOMPARE(m_printer->fontName, u"Courier New"_s);
    QCOMPARE(m_printer->fontSize, 12.0);
    // A copy is the will that printed, never the particulars as they are now.
    QCOMPARE(m_printer->copies.size(), printings - 1);
    for (const QByteArray &copy : std::as_const(m_printer->copies)) {
        QVERIFY(copy.contains("Ann Lee"));
        QVERIFY(!copy.contains("Typed While Asked"));
    }
    if (open) {
        // What was typed stays, and printing again asks again.
        QCOMPARE(child<QLineEdit>(WillType::HusbandSiblings, u"Text8"_s)->text(), u"1996"_s);
        m_printer->outcome = PrintOutcome::Printed;
        m_desktop->messages.answers = {MessageAnswer::No};
        QTest::qWait(0);
        QTest::mouseClick(child(WillType::HusbandSiblings, u"Husband"_s), Qt::LeftButton);
        QTRY_COMPARE(m_printer->printed.size(), printings + 1);
        QTRY_COMPARE(shown.last().title, u"Copies"_s);
    }
}

void tst_DataEntryWindow::cancelClosesAtOnce()
{
    open(WillType::WifeSiblings);
    QTest::mouseClick(child(WillType::WifeSiblings, u"Command2"_s), Qt::LeftButton);
    QTRY_COMPARE(m_windows->openWindow(WillType::WifeSiblings), nullptr);
    QVERIFY(m_desktop->messages.shown.isEmpty());
    QVERIFY(m_printer->printed.isEmpty());

    // Enter on a focused Cancel does what a click does.
    open(WillType::HusbandChildren);
    QWidget *cancel = child(WillType::HusbandChildren, u"Command1"_s);
    cancel->setFocus();
    QTest::keyClick(cancel, Qt::Key_Return);
    QTRY_COMPARE(m_windows->openWindow(WillType::HusbandChildren), nullptr);
}

void tst_DataEntryWindow::escapeDoesWhatCancelDoes()
{
    QFETCH(WillType, type);
    // GIVEN a window with the keyboard in a box that holds text
    open(type);
    QWidget *box = child(type, u"Text8"_s);
    box->setFocus();
    QTest::keyClicks(box, u"1999"_s);

    // WHEN Escape is pressed, wherever the keyboard is in the window
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

    // THEN the window closes as Cancel closes it: at once, asking nothing,
    // printing nothing
    QTRY_COMPARE(m_windows->openWindow(type), nullptr);
    QVERIFY(m_desktop->messages.shown.isEmpty());
    QVERIFY(m_printer->printed.isEmpty());
}

void tst_DataEntryWindow::aNewWindowShowsTheRecord()
{
    // GIVEN a husband's name typed into a wife's will, then Cancel
    open(WillType::WifeSimple);
    QTest::keyClicks(child(WillType::WifeSimple, u"Text3"_s), u"Bob Stone"_s);
    QTest::mouseClick(child(WillType::WifeSimple, u"Command2"_s), Qt::LeftButton);
    QTRY_COMPARE(m_windows->openWindow(WillType::WifeSimple), nullptr);

    // WHEN a single person's will opens and only the year is typed
    open(WillType::SingleParents);
    QCOMPARE(child<QLineEdit>(WillType::SingleParents, u"Text3"_s)->text(), u"Bob Stone"_s);
    QCOMPARE(child<QPlainTextEdit>(WillType::SingleParents, u"Text2"_s)->toPlainText(), QString());
    QVERIFY(!child(WillType::SingleParents, u"husband"_s)->isEnabled());
    QTest::keyClicks(child(WillType::SingleParents, u"Text8"_s), u"2001"_s);
    m_desktop->messages.answers = {MessageAnswer::Yes, MessageAnswer::No};
    QTest::mouseClick(child(WillType::SingleParents, u"husband"_s), Qt::LeftButton);

    // THEN Print asks first whether the name typed for the wife's will
    // belongs in this one, and on Yes the executor the window showed is the
    // one on the paper
    QVERIFY(!m_desktop->messages.shown.isEmpty());
    QCOMPARE(m_desktop->messages.shown.first().title, DataEntryWindow::carriedTitle.toString());
    QVERIFY(m_printer->lastLines.contains(NameIndent + u"Bob Stone"_s));
    QTRY_COMPARE(m_windows->openWindow(WillType::SingleParents), nullptr);

    // A window that opens with a year in the record shows it, Print enabled.
    open(WillType::HusbandChildren);
    QCOMPARE(child<QLineEdit>(WillType::HusbandChildren, u"Text8"_s)->text(), u"2001"_s);
    QVERIFY(child(WillType::HusbandChildren, u"Husband"_s)->isEnabled());
}

void tst_DataEntryWindow::anotherOpenWindowShowsEachChange()
{
    open(WillType::HusbandSimple);
    open(WillType::SingleParents);
    QTest::keyClicks(child(WillType::HusbandSimple, u"Text3"_s), u"Mary"_s);
    QCOMPARE(child<QLineEdit>(WillType::SingleParents, u"Text3"_s)->text(), u"Mary"_s);

    QTest::keyClicks(child(WillType::SingleParents, u"Text3"_s), u" Lee"_s);
    QTest::keyClicks(child(WillType::SingleParents, u"Text2"_s), u"Ann"_s);
    QTest::keyClicks(child(WillType::SingleParents, u"Text8"_s), u"1999"_s);
    QCOMPARE(child<QLineEdit>(WillType::HusbandSimple, u"Text3"_s)->text(), u"Mary Lee"_s);
    QCOMPARE(child<QPlainTextEdit>(WillType::HusbandSimple, u"Text2"_s)->toPlainText(), u"Ann"_s);
    // The year shown counts as typed: Print is there in the other window too.
    QVERIFY(child(WillType::HusbandSimple, u"Husband"_s)->isEnabled());

    m_desktop->messages.answers = {MessageAnswer::No};
    QTest::mouseClick(child(WillType::HusbandSimple, u"Husband"_s), Qt::LeftButton);
    QVERIFY(m_printer->lastLines.contains(NameIndent + u"Ann"_s));
    QVERIFY(m_printer->lastLines.contains(NameIndent + u"Mary Lee"_s));
    QVERIFY(m_printer->lastLines.contains(MarginPad + u", A.D. 1999."_s));
}

void tst_DataEntryWindow::typingIsLeftUndisturbed()
{
    open(WillType::HusbandChildren);
    open(WillType::WifeChildren);
    int changes = 0;
    connect(m_particulars, &WillParticularsModel::changed, this, [&changes] { ++changes; });
    auto *typing = child<QLineEdit>(WillType::HusbandChildren, u"Text5"_s);
    auto *other = child<QLineEdit>(WillType::WifeChildren, u"Text5"_s);
    typing->activateWindow();
    typing->setFocus();

    // GIVEN a name typed, then a word put in the middle of it
    QTest::keyClicks(typing, u"Jo Day"_s);
    typing->setCursorPosition(2);
    QTest::keyClicks(typing, u" Ann"_s);

    // THEN each keystroke writes once, the other window follows, and the box
    // typed into keeps its cursor and its undo steps
    QCOMPARE(changes, 10);
    QCOMPARE(other->text(), u"Jo Ann Day"_s);
    QCOMPARE(typing->cursorPosition(), 6);
    QVERIFY(typing->isUndoAvailable());

    // A selection stays while another field changes, in either window.
    typing->setSelection(3, 3);
    QTest::keyClicks(child(WillType::WifeChildren, u"Text4"_s), u"Al"_s);
    QCOMPARE(typing->selectedText(), u"Ann"_s);
    QCOMPARE(child<QLineEdit>(WillType::HusbandChildren, u"Text4"_s)->text(), u"Al"_s);

    // Undo in the box is a change like any other: the other window follows.
    typing->undo();
    QCOMPARE(other->text(), typing->text());
    QCOMPARE((*m_particulars)[Particular::GuardianName], typing->text());
}

void tst_DataEntryWindow::everyPrintedParticularHasABox()
{
    QFETCH(WillType, type);
    open(type);
    for (const WillPage &page : willDocument(type).pages) {
        for (const WillLine &line : page) {
            for (const LinePiece &piece : line.pieces) {
                if (piece.particular)
                    QVERIFY2(child(type, u"Text%1"_s.arg(int(*piece.particular) + 2)),
                             qPrintable(u"no box for particular %1"_s.arg(int(*piece.particular))));
            }
        }
    }
}

void tst_DataEntryWindow::keyboardOnly_data()
{
    QTest::addColumn<WillType>("type");
    QTest::addColumn<int>("boxes");
    QTest::addColumn<Qt::Key>("press");
    QTest::newRow("five rows, Space") << WillType::WifeSimple << 5 << Qt::Key_Space;
    QTest::newRow("seven rows, Space") << WillType::HusbandChildren << 7 << Qt::Key_Space;
    QTest::newRow("six rows, panels, Space") << WillType::SingleSiblings << 6 << Qt::Key_Space;
    QTest::newRow("five rows, Enter") << WillType::WifeSimple << 5 << Qt::Key_Return;
    QTest::newRow("seven rows, keypad Enter") << WillType::HusbandChildren << 7 << Qt::Key_Enter;
    QTest::newRow("six rows, panels, Enter") << WillType::SingleSiblings << 6 << Qt::Key_Return;
}

void tst_DataEntryWindow::keyboardOnly()
{
    QFETCH(WillType, type);
    QFETCH(int, boxes);
    QFETCH(Qt::Key, press);
    open(type);
    // Type into each box and Tab on, as the hover texts ask.
    for (int i = 0; i < boxes; ++i) {
        QTest::keyClicks(QApplication::focusWidget(), u"1999"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(QApplication::focusWidget(), child(type, catalogueRow(type).printName.toString()));
    m_desktop->messages.answers = {MessageAnswer::No};
    QTest::keyClick(QApplication::focusWidget(), press);

    QCOMPARE(m_printer->printed.size(), 1);
    QTRY_COMPARE(m_windows->openWindow(type), nullptr);
    // Assistive technology sees the panels as buttons it can press.
    if (type == WillType::SingleSiblings) {
        open(type);
        QAccessibleInterface *cancel
            = QAccessible::queryAccessibleInterface(child(type, u"Command3D1"_s));
        QVERIFY(cancel);
        QCOMPARE(cancel->role(), QAccessible::Button);
        QCOMPARE(cancel->text(QAccessible::Name), u"Cancel"_s);
    }
}

void tst_DataEntryWindow::aWillThatPrintsWhileClosingAsksIsSaidPrinted_data()
{
    QTest::addColumn<int>("answer"); ///< to "Withdraw The Waiting Will?"
    QTest::addColumn<QString>("told");
    QTest::newRow("Yes") << int(MessageAnswer::Yes)
                         << u"The will was printed before it could be withdrawn."_s;
    QTest::newRow("No") << int(MessageAnswer::No) << u"The will has been printed."_s;
}

void tst_DataEntryWindow::aWillThatPrintsWhileClosingAsksIsSaidPrinted()
{
    QFETCH(int, answer);
    QFETCH(QString, told);
    // GIVEN a will sent to the printer from a window that is being closed
    this->open(WillType::HusbandSiblings);
    QWidget *window = m_windows->openWindow(WillType::HusbandSiblings);
    QTest::keyClicks(child(WillType::HusbandSiblings, u"Text8"_s), u"1996"_s);
    m_printer->outcome = PrintOutcome::Printed;
    QTest::mouseClick(child(WillType::HusbandSiblings, u"Husband"_s), Qt::LeftButton);
    // WHEN the will prints while the window asks whether to withdraw it
    m_desktop->messages.answers = {answer};
    m_desktop->messages.whileShown = [] { QCoreApplication::processEvents(); };
    window->close();
    // THEN the window says so once answered, whatever the answer, and offers
    // no copy
    const auto &shown = m_desktop->messages.shown;
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.first().title, DataEntryWindow::withdrawOnCloseTitle.toString());
    QCOMPARE(shown.last().prompt, told);
    QCOMPARE(shown.last().owner, window);
    QTRY_COMPARE(m_windows->openWindow(WillType::HusbandSiblings), nullptr);
    QCOMPARE(m_printer->printed.size(), 1);
}

void tst_DataEntryWindow::eachBoxIsHeardWithItsMarks()
{
    // GIVEN a single person's will typed in full but for a day that is no day
    DataEntryWindow *single = open(WillType::SingleSiblings);
    const QStringList boxes{u"Text2"_s, u"Text3"_s, u"Text4"_s, u"Text6"_s, u"Text7"_s, u"Text8"_s};
    const QStringList typed{
        u"Ann Lee"_s, u"Elizabeth Anne Kerr"_s, u"Robert James Kerr"_s, u"Fo"_s, u"June"_s,
        u"2026"_s};
    for (qsizetype i = 0; i < typed.size(); ++i)
        QTest::keyClicks(single->findChild<QWidget *>(boxes.at(i)), typed.at(i));
    single->close();

    // WHEN a married woman's will is opened, the keyboard taken through every
    // box and back, with a screen reader reading each box as it comes
    DataEntryWindow *wife = open(WillType::WifeSiblings);
    const auto description = [wife](const QString &box) {
        return wife->findChild<QWidget *>(box)->accessibleDescription();
    };
    FocusListener listener;
    for (qsizetype i = 1; i < boxes.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QCoreApplication::processEvents();

    // THEN every box is heard as typed for another will as it takes the
    // keyboard, not the first alone, and still once the keyboard has moved
    // on; the day with what Print would say of it
    QCOMPARE(listener.heard.size(), boxes.size());
    const QString day = wife->findChild<QWidget *>(u"Text6"_s)->accessibleName();
    for (const FocusListener::Heard &heard : std::as_const(listener.heard)) {
        QVERIFY2(heard.description.startsWith(carriedWords), qPrintable(heard.description));
        QCOMPARE(heard.description.contains(u"\"Fo\" is not a day of the month"_s),
                 heard.name == day);
    }
    for (const QString &box : boxes)
        QVERIFY2(description(box).startsWith(carriedWords), qPrintable(box));
    // AND the mark goes as the box is typed in, and only then
    QCOMPARE(QApplication::focusWidget()->objectName(), u"Text7"_s);
    QTest::keyClicks(QApplication::focusWidget(), u"!"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTRY_COMPARE(description(u"Text7"_s),
                 hoverText(catalogueRow(WillType::WifeSiblings), Particular::SigningMonth));
    QVERIFY(description(u"Text6"_s).startsWith(carriedWords));
    // AND a day mended is no longer heard as refused
    auto *dayBox = wife->findChild<QLineEdit *>(u"Text6"_s);
    dayBox->setText(u"Fourth"_s);
    QVERIFY(!description(u"Text6"_s).contains(u"is not a day of the month"_s));
}

void tst_DataEntryWindow::aRefusalLeavesTheKeyboardInTheBoxItNames_data()
{
    QTest::addColumn<std::optional<Particular>>("named");
    QTest::addColumn<QString>("lands"); ///< the box the keyboard is in after OK
    QTest::newRow("the month") << std::optional(Particular::SigningMonth) << u"Text7"_s;
    QTest::newRow("the name the will is for")
        << std::optional(Particular::TestatorName) << u"Text2"_s;
    QTest::newRow("no box: where it was") << std::optional<Particular>() << u"Text3"_s;
}

void tst_DataEntryWindow::aRefusalLeavesTheKeyboardInTheBoxItNames()
{
    QFETCH(std::optional<Particular>, named);
    QFETCH(QString, lands);
    // GIVEN a window with the keyboard in its second box, and a year
    DataEntryWindow *window = open(WillType::HusbandChildren);
    QTest::keyClicks(child(WillType::HusbandChildren, u"Text8"_s), u"2026"_s);
    child(WillType::HusbandChildren, u"Text3"_s)->setFocus();
    // WHEN Print is refused, naming a box
    m_printer->outcome = PrintOutcome::Refused;
    m_printer->toMend = named;
    m_desktop->messages.answers = {MessageAnswer::Ok};
    child<QPushButton>(WillType::HusbandChildren,
                       catalogueRow(WillType::HusbandChildren).printName.toString())
        ->click();
    QTRY_COMPARE(m_desktop->messages.shown.size(), 1);
    // THEN the keyboard is in that box once the refusal is answered
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), lands);
    QCOMPARE(QApplication::activeWindow(), window);
}

void tst_DataEntryWindow::whatHidesOrDecoratesIsNotHeard()
{
    // GIVEN a window of each kind: framed, and the unframed one with panels
    for (const WillType type : {WillType::HusbandSimple, WillType::SingleSiblings}) {
        DataEntryWindow *window = open(type);
        // WHEN a screen reader walks every object of the window
        QStringList met;
        QList<QAccessibleInterface *> toWalk{QAccessible::queryAccessibleInterface(window)};
        while (!toWalk.isEmpty()) {
            QAccessibleInterface *accessible = toWalk.takeFirst();
            if (accessible->object() != nullptr)
                met << accessible->object()->objectName();
            for (int i = 0; i < accessible->childCount(); ++i)
                toWalk << accessible->child(i);
        }
        // THEN the window is a window, and it meets the title once, the boxes,
        // the scope and the buttons, but neither the shadow, the pictures nor
        // the hidden box of the reference font
        QCOMPARE(QAccessible::queryAccessibleInterface(window)->role(), QAccessible::Window);
        for (const QString &name : {u"Label9"_s, u"Text2"_s, u"Text9"_s})
            QVERIFY2(met.contains(name), qPrintable(name));
        QVERIFY(met.contains(catalogueRow(type).printName.toString()));
        for (const QString &name : {u"Label8"_s, u"Image1"_s, u"Image2"_s, u"Text1"_s})
            QVERIFY2(!met.contains(name), qPrintable(name));
        window->close();
    }
}

int main(int argc, char *argv[])
{
    // The program's own application: the windows are drawn in its style.
    QuillmereApplication app(argc, argv);
    PanelButton::installAccessibility();
    tst_DataEntryWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_data_entry_window.moc"

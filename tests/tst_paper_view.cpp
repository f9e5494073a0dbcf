#include "affidavit_document.h"
#include "data_entry_window.h"
#include "default_paper.h"
#include "desktop_doubles.h"
#include "paper_marks.h"
#include "paper_page.h"
#include "paper_pages.h"
#include "paper_view.h"
#include "pdf_reader.h"
#include "print_run.h"
#include "qt_desktop.h"
#include "quillmere_application.h"
#include "recording_printer.h"
#include "sample_particulars.h"
#include "will_documents.h"
#include "will_particulars_model.h"
#include "will_printer.h"
#include "will_windows.h"
#include "window_messages.h"
#include "window_platform.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(WillType)

namespace {

/// A printer's paper, told at once.
class FixedPaper final : public PaperSource {
public:
    explicit FixedPaper(QPageLayout page)
        : m_page(std::move(page))
    {
    }
    void find() override
    {
        QTimer::singleShot(0, this, [this] { emit found(m_page, {}); });
    }

private:
    QPageLayout m_page;
};

/// A will printer for windows that are not printed from here: it counts the
/// wills sent and prints none.
class NoPrinting final : public WillPrinter {
public:
    int sent = 0;
    WillPrinting *printWill(WillType, const ReferenceFontSource &, QWidget *) override
    {
        ++sent;
        return new WillPrinting(&m_printings);
    }
    WillPrinting *printCopy(const QByteArray &, QWidget *) override
    {
        return new WillPrinting(&m_printings);
    }
    /// Affidavits asked for: each is printed at once.
    int affidavits = 0;
    WillPrinting *printAffidavit(WillType, const ReferenceFontSource &, QWidget *) override
    {
        ++affidavits;
        auto *printing = new WillPrinting(&m_printings, affidavitMatter);
        QTimer::singleShot(0, printing, [printing] {
            emit printing->finished(PrintOutcome::Printed);
            printing->deleteLater();
        });
        return printing;
    }

private:
    QObject m_printings;
};

QPageLayout paperOf(const QString &name)
{
    return {QPageSize(name == u"Letter"_s ? QPageSize::Letter : QPageSize::A4),
            QPageLayout::Portrait, QMarginsF(18, 18, 18, 18), QPageLayout::Point};
}

/// A will type other than the one given, for particulars typed elsewhere.
WillType anotherThan(WillType type)
{
    return type == WillType::SingleSiblings ? WillType::HusbandChildren : WillType::SingleSiblings;
}

/// Writes the particulars for a row of the marks' tables, by name:
///   all blank      nothing typed
///   name too long  a name of 140 letters, which no paper holds
///   every mark     every kind of mark at once: a name too long to print, a
///                  name of two letters that Print asks about, a blank
///                  alternate executor and year, a guardian's name condensed
///                  to fit, a day and a month that are no day or month, and
///                  the spouse, guardian, day and month typed for another will
///   every date     day, month and year each no date, each typed for another
///                  will, beside a name Print asks about
void fill(WillParticularsModel &model, const QString &filling, WillType type)
{
    const WillType elsewhere = anotherThan(type);
    if (filling == u"name too long"_s) {
        model.write(Particular::TestatorName, QString(140, u'n'));
    } else if (filling == u"every mark"_s) {
        model.write(Particular::TestatorName, QString(140, u'n'));
        model.write(Particular::FirstNominee, u"Al"_s, elsewhere);
        model.write(Particular::GuardianName,
                    u"Bartholomew Maximilian Fitzgerald-Worthington the Third of Ashby"_s,
                    elsewhere);
        model.write(Particular::SigningDay, u"Thirtyfirst"_s, elsewhere);
        model.write(Particular::SigningMonth, u"Febuary"_s, elsewhere);
    } else if (filling == u"every date"_s) {
        model.write(Particular::TestatorName, u"Jo"_s);
        model.write(Particular::SigningDay, u"Thirtyfirst"_s, elsewhere);
        model.write(Particular::SigningMonth, u"Febuary"_s, elsewhere);
        model.write(Particular::SigningYear, u"99"_s, elsewhere);
    }
}

/// Whether the windows are on X11 under a window manager, which frames them:
/// one has said so on the screen's root window.
bool windowManagerFramesWindows()
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != u"xcb"_s || x11 == nullptr
        || x11->connection() == nullptr)
        return false;
    xcb_connection_t *connection = x11->connection();
    const QByteArray name("_NET_SUPPORTING_WM_CHECK");
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, true, quint16(name.size()), name.constData()),
        nullptr);
    if (atom == nullptr)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    xcb_get_property_reply_t *property = xcb_get_property_reply(
        connection, xcb_get_property(connection, false, root, atom->atom, XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    const bool told = atom->atom != XCB_ATOM_NONE && property != nullptr
        && xcb_get_property_value_length(property) > 0;
    std::free(property);
    std::free(atom);
    return told;
}

/// Presses the view's button for a zoom, by its words ("Fit &Page").
void zoomTo(PaperView *view, const QString &words)
{
    for (QAbstractButton *button : view->findChildren<QAbstractButton *>()) {
        if (button->text() == words)
            button->click();
    }
}

} // namespace

class tst_PaperView : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void theViewIsThePaper_data();
    void theViewIsThePaper();
    void followsEveryWindowAndLeavesTheKeyboard();
    void theAffidavitIsShownAndOfferedAsPrintIs();
    void aBoxOverTheWindowStandsOverTheViewTheUserIsIn();
    void marksShowOnlyOnTheScreen_data();
    void marksShowOnlyOnTheScreen();
    void readingIt();
    void opensReadableBesideItsWindow_data();
    void opensReadableBesideItsWindow();
    void marksNeverMeetNorLeaveTheSheet_data();
    void marksNeverMeetNorLeaveTheSheet();
    void aNameTooLongStaysOnThePage_data();
    void aNameTooLongStaysOnThePage();
    void eachDateMarkNamesItsBox_data();
    void eachDateMarkNamesItsBox();
    void aShortenedMarkIsSaidWholeInTheStatusLine();
    void theFrameIsOnTheScreen_data();
    void theFrameIsOnTheScreen();
    void followsTheBoxWithTheKeyboard();
    void aPrintableAreaTooLowIsMarked();
    void whatWasTypedForAnotherWillIsShownAsSuch();
    void aCarriedNameIsPrintedOnlyOnceConfirmed_data();
    void aCarriedNameIsPrintedOnlyOnceConfirmed();
    void startingAfreshEmptiesEveryWindow_data();
    void startingAfreshEmptiesEveryWindow();
    void usableButNotClosedUnderAQuestion();

private:
    DataEntryWindow *open(WillType type);

    QTemporaryDir m_dir;
    FakeDesktop *m_desktop = nullptr;
    WillParticularsModel *m_particulars = nullptr;
    NoPrinting m_printer;
    FixedPaper *m_paper = nullptr;
    WillWindows *m_windows = nullptr;
};

void tst_PaperView::init()
{
    m_desktop = new FakeDesktop;
    m_particulars = new WillParticularsModel;
    m_printer.sent = 0;
    m_paper = new FixedPaper(paperOf(u"A4"_s));
    m_windows = new WillWindows([this](WillType type) -> QWidget * {
        return new DataEntryWindow(catalogueRow(type), *m_particulars, m_desktop->services(),
                                   m_printer, m_paper);
    });
}

void tst_PaperView::cleanup()
{
    delete m_windows;
    delete m_paper;
    delete m_particulars;
    delete m_desktop;
}

DataEntryWindow *tst_PaperView::open(WillType type)
{
    m_windows->show(type);
    auto *window = static_cast<DataEntryWindow *>(m_windows->openWindow(type));
    waitForKeyboard(window);
    return window;
}

void tst_PaperView::theViewIsThePaper_data()
{
    QTest::addColumn<WillType>("type");
    QTest::addColumn<QString>("paper");
    QTest::addColumn<Particular>("changed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("affidavit"); ///< the affidavit for the will shown, not the will
    for (const WillType type : allWillTypes) {
        for (const QString &paper : {u"A4"_s, u"Letter"_s})
            QTest::addRow("%s on %s", willTypeName(type), qPrintable(paper))
                << type << paper << Particular::SigningMonth << u"May"_s << false;
    }
    QTest::newRow("condensed name on Letter")
        << WillType::SingleSiblings << u"Letter"_s << Particular::TestatorName
        << u"Bartholomew Maximilian Fitzgerald-Worthington the Third of Ashby"_s << false;
    QTest::newRow("blank executor on A4")
        << WillType::HusbandChildren << u"A4"_s << Particular::AlternateExecutor << QString()
        << false;
    QTest::newRow("affidavit of a 1-page will on A4")
        << WillType::WifeSimple << u"A4"_s << Particular::SigningMonth << u"May"_s << true;
    QTest::newRow("affidavit of a 3-page will on Letter, condensed name")
        << WillType::HusbandChildren << u"Letter"_s << Particular::TestatorName
        << u"Bartholomew Maximilian Fitzgerald-Worthington the Third of Ashby"_s << true;
}

void tst_PaperView::theViewIsThePaper()
{
    QFETCH(WillType, type);
    QFETCH(QString, paper);
    QFETCH(Particular, changed);
    QFETCH(QString, text);
    QFETCH(bool, affidavit);
    WillParticulars particulars = sampleParticulars();
    particulars.write(changed, text);
    for (std::size_t i = 0; i < particularCount; ++i)
        m_particulars->write(Particular(i), particulars[Particular(i)]);
    FixedPaper source(paperOf(paper));
    FixedReferenceFont font;

    // GIVEN the view of the will, or of its affidavit, and the PDF that
    // Print, or Print Affidavit, sends for it
    PaperView view(catalogueRow(type), *m_particulars, source, font, nullptr);
    QTRY_VERIFY(!view.layout().pages.isEmpty());
    view.showAffidavit(affidavit);
    QTRY_COMPARE(view.layout().pages.size(), affidavit ? 2 : willDocument(type).pages.size());
    const QString file = m_dir.filePath(u"paper.pdf"_s);
    QtPrinterPort port = QtPrinterPort::forPdf(file, paperOf(paper));
    FakeDesktop desktop;
    PrintRun(port, desktop.pointer, desktop.messages, font)
        .lay(affidavit ? affidavitDocument(type) : willDocument(type), particulars);
    const QList<PdfPage> printed = readPdf(file);

    // THEN every line stands in the view as on the paper: its text, its
    // column and its baseline, to a hundredth of a point
    const PaperLayout &layout = view.layout();
    QCOMPARE(layout.pages.size(), printed.size());
    const QPointF origin = layout.page.paintRect(QPageLayout::Point).topLeft();
    const double points = 72.0 / layout.resolution;
    for (qsizetype page = 0; page < printed.size(); ++page) {
        QList<PaperLine> shown;
        for (const PaperLine &line : layout.pages.at(page)) {
            if (!line.text.trimmed().isEmpty())
                shown << line;
        }
        const QList<PdfLine> &lines = printed.at(page).lines;
        QCOMPARE(shown.size(), lines.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const PaperLine &line = shown.at(i);
            const PdfLine &paper = lines.at(i);
            QCOMPARE(line.text.trimmed(), paper.text.trimmed());
            // Where the first letter stands: the spaces before it are drawn.
            double paperLeft = paper.left;
            for (qsizetype c = 0; c < paper.text.size() && paper.text.at(c) == u' '; ++c)
                paperLeft += paper.advances.value(c);
            const double left = origin.x() + double(line.indent) * line.spaceWidth * points;
            const double baseline = origin.y() + line.baseline * points;
            QVERIFY2(qAbs(left - paperLeft) < 0.01,
                     qPrintable(u"%1: %2 against %3"_s.arg(line.text).arg(left).arg(paperLeft)));
            QVERIFY2(qAbs(baseline - lines.at(i).baseline) < 0.01,
                     qPrintable(u"%1: %2 against %3"_s.arg(line.text).arg(baseline).arg(
                         lines.at(i).baseline)));
        }
    }
}

void tst_PaperView::theAffidavitIsShownAndOfferedAsPrintIs()
{
    // GIVEN a will's window and its view, with no year yet
    DataEntryWindow *window = open(WillType::WifeChildren);
    QTRY_VERIFY(window->paperView() != nullptr);
    PaperView *view = window->paperView();
    QTRY_VERIFY(!view->layout().pages.isEmpty());
    auto *printAffidavit = view->findChild<QToolButton *>(u"printAffidavit"_s);
    QVERIFY(printAffidavit->toolTip().contains(u"Ctrl+Shift+A"_s));
    QVERIFY(!printAffidavit->isEnabled());

    // WHEN the affidavit is shown
    view->findChild<QToolButton *>(u"showAffidavit"_s)->click();

    // THEN the view is of the affidavit for this will, by name and page
    QVERIFY(view->showsAffidavit());
    QCOMPARE(view->windowTitle(),
             u"Viewing A Document: Affidavit of Execution \u2014 Wife, If Husband Dies, "
             u"Everything To Children"_s);
    QCOMPARE(view->layout().pages.size(), 2);
    QCOMPARE(view->pages().pageObjects().first()->accessibleName(), u"Affidavit, page 1 of 2"_s);
    QVERIFY(view->findChild<QLabel *>(u"status"_s)->text().startsWith(u"Affidavit, page 1 of 2"_s));
    // AND what Print would refuse in the will is said under it, though the
    // affidavit prints none of those boxes
    QTest::keyClicks(window->findChild<QWidget *>(u"Text8"_s), u"2027"_s);
    const auto *notes = view->findChild<QLabel *>(u"notes"_s);
    QTRY_VERIFY(notes->text().startsWith(u"The will cannot be printed with a blank: "_s));
    QVERIFY2(notes->text().contains(u"the name of her husband"_s), qPrintable(notes->text()));

    // WHEN a year is typed, Print Affidavit is offered as Print is, and
    // pressed in the view, by button and by key
    QVERIFY(printAffidavit->isEnabled());
    printAffidavit->click();
    QTRY_COMPARE(m_desktop->messages.shown.size(), 1);
    view->activateWindow();
    if (onWayland())
        QApplication::setActiveWindow(view); // as a click in it would
    QTRY_VERIFY(view->isActiveWindow());
    QVERIFY(QApplication::focusWidget() != nullptr
            && QApplication::focusWidget()->window() == view);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A,
                    Qt::ControlModifier | Qt::ShiftModifier);

    // THEN each prints the affidavit, said so over the window
    QTRY_COMPARE(m_desktop->messages.shown.size(), 2);
    QCOMPARE(m_printer.affidavits, 2);
    QCOMPARE(m_printer.sent, 0);
    for (const FakeMessageBox::Shown &shown : std::as_const(m_desktop->messages.shown))
        QCOMPARE(shown.prompt, u"The affidavit has been printed."_s);
    // The one asked for from the view stands over the view, where the user is
    QCOMPARE(m_desktop->messages.shown.at(0).owner, window);
    QCOMPARE(m_desktop->messages.shown.at(1).owner, view);

    // AND How To Sign opens the help at signing the will and the affidavit
    view->findChild<QToolButton *>(u"signingHelp"_s)->click();
    QCOMPARE(m_desktop->launcher.commandLines, QStringList{u"Winhelp.exe QMR95HLP.hlp signing"_s});

    // AND the will is shown again as it was
    view->findChild<QToolButton *>(u"showWill"_s)->click();
    QVERIFY(!view->showsAffidavit());
    QCOMPARE(view->layout().pages.size(), 3);
    QCOMPARE(view->pages().pageObjects().first()->accessibleName(), u"Page 1 of 3"_s);
}

void tst_PaperView::aBoxOverTheWindowStandsOverTheViewTheUserIsIn()
{
    // GIVEN a window and its view, and a printing's boxes over the window
    DataEntryWindow *window = open(WillType::HusbandSimple);
    QTRY_VERIFY(window->paperView() != nullptr);
    QPointer<PaperView> view = window->paperView();
    WindowMessages printing(m_desktop->messages, window);
    const auto owner = [&] {
        printing.show(u"The printer is stopped."_s, MessageStyle::OkExclamation, u"t"_s);
        return m_desktop->messages.shown.last().owner;
    };

    // THEN a box stands over the window while the user is there
    QCOMPARE(owner(), window);
    // AND over the view while the user is in it, where it takes the keyboard
    view->activateWindow();
    if (onWayland())
        QApplication::setActiveWindow(view);
    QTRY_VERIFY(view->isActiveWindow());
    QCOMPARE(owner(), view.data());
    // AND over the window again once the view is closed
    QVERIFY(view->close());
    QTRY_VERIFY(view == nullptr);
    QCOMPARE(owner(), window);
}

void tst_PaperView::followsEveryWindowAndLeavesTheKeyboard()
{
    // GIVEN two data-entry windows, each with its view beside it
    DataEntryWindow *husband = open(WillType::HusbandSimple);
    QTRY_VERIFY(husband->paperView() != nullptr);
    DataEntryWindow *single = open(WillType::SingleParents);
    QTRY_VERIFY(single->paperView() != nullptr);
    QVERIFY(!husband->paperView()->isActiveWindow());
    QTRY_VERIFY(!single->paperView()->layout().pages.isEmpty());
    QCOMPARE(QApplication::activeWindow(), single);
    QCOMPARE(single->paperView()->windowTitle(),
             u"Viewing A Document: Single Person, Everything To Parents"_s);
    if (onWayland()) {
        // The compositor places every window; what the view can be promised
        // is to be a window of its own, never a dialog kept over its window.
        qInfo("on Wayland the compositor places the view: its place beside the window is "
              "not checked");
        QCOMPARE(single->paperView()->windowHandle()->transientParent(), nullptr);
    }

    // WHEN a name is typed into one window
    QTest::keyClicks(single->findChild<QWidget *>(u"Text2"_s), u"Ann Lee"_s);

    // THEN both views show it at once, and the keyboard stays where it was
    const auto shows = [](PaperView *view, const QString &text) {
        for (const QList<PaperLine> &page : view->layout().pages) {
            for (const PaperLine &line : page) {
                if (line.text.trimmed() == text)
                    return true;
            }
        }
        return false;
    };
    // (a view the compositor has not let paint for a moment lays out just
    // before its next paint)
    QTRY_VERIFY(shows(single->paperView(), u"Ann Lee"_s));
    QTRY_VERIFY(shows(husband->paperView(), u"Ann Lee"_s));
    QCOMPARE(QApplication::focusWidget(), single->findChild<QWidget *>(u"Text2"_s));

    // AND F2 closes the view and opens it again, the keyboard left alone
    QTest::keyClick(single, Qt::Key_F2);
    QTRY_VERIFY(single->paperView() == nullptr);
    QTest::keyClick(single, Qt::Key_F2);
    QTRY_VERIFY(single->paperView() != nullptr);
    QTRY_VERIFY(shows(single->paperView(), u"Ann Lee"_s));
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), single, 30000);

    // AND a view goes when its window goes
    QPointer<PaperView> view = husband->paperView();
    husband->close();
    QTRY_VERIFY(view.isNull());
}

void tst_PaperView::marksShowOnlyOnTheScreen_data()
{
    QTest::addColumn<Particular>("particular");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("heard"); ///< how a screen reader's object for it begins
    QTest::newRow("blank") << Particular::AlternateExecutor << QString()
                           << u"blank: the name of the alternate executor"_s
                           << u"Alternate executor: blank"_s;
    QTest::newRow("condensed")
        << Particular::TestatorName
        << u"Bartholomew Maximilian Fitzgerald-Worthington the Third of Ashby"_s
        << u"condensed to 7"_s << u"Line "_s;
    QTest::newRow("too long") << Particular::TestatorName << QString(140, u'n')
                              << u"refused: The name of the person the will is for is too long "
                                 u"to print on this paper: 140 characters"_s
                              << u"Person the will is for: refused: "_s;
    QTest::newRow("no such date") << Particular::SigningMonth << u"February"_s
                                  << u"refused: There is no Thirty First February"_s
                                  << u"Day of the month: refused: "_s;
}

void tst_PaperView::marksShowOnlyOnTheScreen()
{
    QFETCH(Particular, particular);
    QFETCH(QString, text);
    QFETCH(QString, mark);
    QFETCH(QString, heard);
    WillParticulars particulars = sampleParticulars();
    particulars.write(Particular::SigningDay, u"Thirty First"_s);
    particulars.write(particular, text);
    for (std::size_t i = 0; i < particularCount; ++i)
        m_particulars->write(Particular(i), particulars[Particular(i)]);
    FixedReferenceFont font;

    PaperView view(catalogueRow(WillType::SingleParents), *m_particulars, *m_paper, font, nullptr);
    QTRY_VERIFY(!view.layout().pages.isEmpty());

    // The view marks it...
    const QStringList marks = view.marks();
    QVERIFY2(std::any_of(marks.cbegin(), marks.cend(),
                         [&](const QString &shown) { return shown.startsWith(mark); }),
             qPrintable(marks.join(u" | "_s)));
    // ... as an object of its own on its page, named first by what it
    // belongs to and described by the line it marks...
    QStringList objects;
    for (const PaperPageMark *object : view.findChildren<PaperPageMark *>()) {
        const QAccessibleInterface *accessible
            = QAccessible::queryAccessibleInterface(const_cast<PaperPageMark *>(object));
        QCOMPARE(accessible->role(), QAccessible::Note);
        QVERIFY(accessible->parent()->object()->inherits("PaperPage"));
        QVERIFY(accessible->text(QAccessible::Description).startsWith(u"Line "_s));
        objects << accessible->text(QAccessible::Name);
    }
    QVERIFY2(std::any_of(objects.cbegin(), objects.cend(),
                         [&](const QString &object) {
                             return object.startsWith(heard)
                                 && (object.contains(mark) || mark.startsWith(u"blank"_s));
                         }),
             qPrintable(objects.join(u" | "_s)));
    // ... and the paper has no mark of any kind
    const QString file = m_dir.filePath(u"marks.pdf"_s);
    QtPrinterPort port = QtPrinterPort::forPdf(file, paperOf(u"A4"_s));
    FakeDesktop desktop;
    const PrintOutcome outcome = PrintRun(port, desktop.pointer, desktop.messages, font)
                                     .print(willDocument(WillType::SingleParents), particulars);
    if (outcome == PrintOutcome::Printed) {
        for (const PdfPage &page : readPdf(file)) {
            for (const PdfLine &line : page.lines) {
                for (const QString &word : {u"condensed to"_s, u"calendar"_s, u"blank"_s,
                                            u"alternate executor"_s, u"refused"_s})
                    QVERIFY2(!line.text.contains(word), qPrintable(line.text));
            }
        }
    }
}

void tst_PaperView::readingIt()
{
    for (std::size_t i = 0; i < particularCount; ++i)
        m_particulars->write(Particular(i), sampleParticulars()[Particular(i)]);
    DataEntryWindow *window = open(WillType::WifeChildren);
    QTRY_VERIFY(window->paperView() != nullptr);
    PaperView *view = window->paperView();
    view->resize(420, 600);
    QTRY_VERIFY(!view->layout().pages.isEmpty());

    // A screen reader reads each page's lines, in order.
    QList<QWidget *> pages;
    for (QWidget *child : view->findChildren<QWidget *>()) {
        if (child->inherits("PaperPage"))
            pages << child;
    }
    QCOMPARE(pages.size(), 3);
    std::sort(pages.begin(), pages.end(), [](QWidget *a, QWidget *b) { return a->y() < b->y(); });
    for (qsizetype page = 0; page < pages.size(); ++page) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(pages.at(page));
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), u"Page %1 of 3"_s.arg(page + 1));
        QStringList lines;
        for (const PaperLine &line : view->layout().pages.at(page))
            lines << line.text;
        QCOMPARE(accessible->text(QAccessible::Value), lines.join(u'\n'));
    }

    // The keys move through the pages and zoom.
    QCOMPARE(view->zoom(), PaperView::Zoom::Readable);
    QCOMPARE(view->currentPage(), 0);
    QTest::keyClick(view, Qt::Key_PageDown);
    QCOMPARE(view->currentPage(), 1);
    QTest::keyClick(view, Qt::Key_End);
    QCOMPARE(view->currentPage(), 2);
    QTest::keyClick(view, Qt::Key_Home);
    QCOMPARE(view->currentPage(), 0);
    const double fitted = view->scale();
    QTest::keyClick(view, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(view->zoom(), PaperView::Zoom::Fixed);
    QVERIFY(view->scale() > fitted);
    QTest::keyClick(view, Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(view, Qt::Key_Minus, Qt::ControlModifier);
    QVERIFY(view->scale() < fitted);
    QTest::keyClick(view, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(view->zoom(), PaperView::Zoom::Readable);
    QCOMPARE(view->scale(), fitted);
    QVERIFY(view->findChild<QLabel *>(u"status"_s)->text().startsWith(u"Page 1 of 3"_s));

    // AND the keyboard reads them: the person who goes to the view is given
    // the page in sight, a document a screen reader reads by its text...
    const auto reading = [view] { return qobject_cast<PaperPage *>(view->focusWidget()); };
    if (QGuiApplication::platformName() == u"wayland"_s) {
        qInfo("on Wayland only the compositor gives the view the keyboard: the test gives the "
              "page in sight the keys");
        view->pages().pageObjects().at(view->currentPage())->setFocus();
    } else {
        view->activateWindow();
        QTRY_VERIFY(view->isActiveWindow());
    }
    QTRY_VERIFY(reading() != nullptr);
    QCOMPARE(reading()->index(), view->currentPage());
    QTest::keyClick(reading(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(reading(), Qt::Key_PageDown);
    PaperPage *page = reading();
    QCOMPARE(page->index(), 1);
    QCOMPARE(view->currentPage(), 1);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(page);
    QCOMPARE(accessible->role(), QAccessible::Document);
    QVERIFY(accessible->state().focusable);
    QVERIFY(accessible->state().readOnly);
    QAccessibleTextInterface *text = accessible->textInterface();
    QVERIFY(text != nullptr);
    QStringList second;
    for (const PaperLine &line : view->layout().pages.at(1))
        second << line.text;
    QCOMPARE(text->text(0, text->characterCount()), second.join(u'\n'));
    QCOMPARE(text->cursorPosition(), 0);
    // ... line by line from a caret the arrow keys move, on to the next page
    // past a page's last line and back
    const auto lineAtCaret = [](QAccessibleTextInterface *text) {
        int start = 0;
        int end = 0;
        return text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end)
            .remove(u'\n');
    };
    for (qsizetype line = 1; line < second.size(); ++line) {
        QTest::keyClick(page, Qt::Key_Down);
        QCOMPARE(lineAtCaret(text), second.at(line));
    }
    QTest::keyClick(page, Qt::Key_End);
    QCOMPARE(text->cursorPosition(), text->characterCount());
    QTest::keyClick(page, Qt::Key_Down);
    PaperPage *third = reading();
    QCOMPARE(third->index(), 2);
    QCOMPARE(third->caret(), 0);
    QTest::keyClick(third, Qt::Key_Left);
    QCOMPARE(reading(), page);
    QCOMPARE(text->cursorPosition(), text->characterCount());
    QTest::keyClick(page, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(reading()->index(), 0);
    // ... and the letters it reads are where the page shows them
    const QRect letter = text->characterRect(text->cursorPosition());
    QVERIFY(page->rect().contains(page->mapFromGlobal(letter.center())));
}

void tst_PaperView::opensReadableBesideItsWindow_data()
{
    QTest::addColumn<WillType>("type");
    for (const WillType type : allWillTypes)
        QTest::addRow("%s", willTypeName(type)) << type;
}

// Run on screens of 1280 by 1024 and 1024 by 768 pixels at the scale factors
// 1, 1.5 and 2, as well as on the test platform's own screen.
void tst_PaperView::opensReadableBesideItsWindow()
{
    QFETCH(WillType, type);
    DataEntryWindow *window = open(type);
    QTRY_VERIFY(window->paperView() != nullptr);
    PaperView *view = window->paperView();
    QTRY_VERIFY(!view->layout().pages.isEmpty());
    QVERIFY(QTest::qWaitForWindowExposed(view, 30000));

    // The body of the will is at least as tall on the screen as the window's
    // own labels, by the metrics of the very fonts they are drawn in.
    const QLabel *label = window->findChild<QLabel *>(u"Label1"_s);
    QVERIFY(label);
    const double labelHeight = QFontMetricsF(label->font(), label).height();
    QMap<int, int> sizes; // the body is the size most lines are set in
    for (const QList<PaperLine> &page : view->layout().pages) {
        for (const PaperLine &line : page) {
            if (!line.text.trimmed().isEmpty())
                ++sizes[line.font.pixelSize()];
        }
    }
    int body = 0;
    for (auto size = sizes.cbegin(); size != sizes.cend(); ++size) {
        if (size.value() > sizes.value(body))
            body = size.key();
    }
    QFont bodyFont = view->layout().pages.first().first().font;
    bodyFont.setPixelSize(body);
    const double bodyHeight = QFontMetricsF(bodyFont).height() * view->scale();
    QVERIFY2(bodyHeight >= labelHeight - 0.01,
             qPrintable(u"body %1 px, labels %2 px"_s.arg(bodyHeight).arg(labelHeight)));

    if (onWayland())
        return; // the compositor places windows
    // Never over the window's boxes; side by side and centred together
    // where the screen holds both.
    const QRect available = window->screen()->availableGeometry();
    const QRect entry = window->frameGeometry();
    const QRect placed = view->frameGeometry();
    for (int number = 2; number <= 8; ++number) {
        const QWidget *box = window->findChild<QWidget *>(u"Text%1"_s.arg(number));
        if (box == nullptr)
            continue; // the window has no box for that particular
        const QRect boxOnScreen(box->mapToGlobal(QPoint(0, 0)), box->size());
        QVERIFY2(!placed.intersects(boxOnScreen), qPrintable(box->objectName()));
    }
    if (entry.width() + placed.width() <= available.width()) {
        QVERIFY(placed.left() > entry.right());
        const int pairCentre = (entry.left() + placed.right()) / 2;
        QVERIFY2(
            qAbs(pairCentre - available.center().x()) <= 2,
            qPrintable(
                u"pair centred at %1, screen at %2"_s.arg(pairCentre).arg(available.center().x())));
    } else {
        QCOMPARE(entry.left(), available.left());
        // Narrowed to the screen, or as narrow as a view is made.
        QVERIFY2(placed.right() == available.right()
                     || view->width() <= std::max(260, view->minimumSizeHint().width()),
                 qPrintable(u"window %1..%2, view %3..%4 on %5..%6"_s.arg(entry.left())
                                .arg(entry.right())
                                .arg(placed.left())
                                .arg(placed.right())
                                .arg(available.left())
                                .arg(available.right())));
    }
    // The view is no wider than the page at its true size needs.
    const double trueWidth
        = view->layout().page.fullRect(QPageLayout::Point).width() * view->logicalDpiX() / 72.0;
    QVERIFY(placed.width() <= int(trueWidth) + 120);
}

void tst_PaperView::marksNeverMeetNorLeaveTheSheet_data()
{
    QTest::addColumn<WillType>("type");
    QTest::addColumn<QString>("filling"); ///< as fill() names it
    QTest::addColumn<QString>("zoom"); ///< the button pressed, if any
    for (const WillType type : allWillTypes) {
        for (const QString &filling :
             {u"all blank"_s, u"name too long"_s, u"every mark"_s, u"every date"_s}) {
            // Readable, as the view opens; the whole page at once, where the
            // marks are largest beside the lines.
            QTest::addRow("%s, %s", willTypeName(type), qPrintable(filling))
                << type << filling << QString();
            QTest::addRow("%s, %s, page", willTypeName(type), qPrintable(filling))
                << type << filling << u"Fit &Page"_s;
        }
    }
}

// Run, with the rest, on screens of 1280 by 1024 and 1024 by 768 pixels at
// the scale factors 1, 1.5 and 2.
void tst_PaperView::marksNeverMeetNorLeaveTheSheet()
{
    QFETCH(WillType, type);
    QFETCH(QString, filling);
    QFETCH(QString, zoom);
    fill(*m_particulars, filling, type);
    DataEntryWindow *window = open(type);
    QTRY_VERIFY(window->paperView() != nullptr);
    PaperView *view = window->paperView();
    QTRY_VERIFY(!view->layout().pages.isEmpty());
    zoomTo(view, zoom);
    const QStringList said = view->marks();
    if (filling == u"every mark"_s) {
        // Every kind of mark is there to be placed.
        for (const QString &kind :
             {u"blank: "_s, u"refused: "_s, u"asked: "_s, carriedWords.toString()})
            QVERIFY2(std::any_of(said.cbegin(), said.cend(),
                                 [&](const QString &mark) { return mark.startsWith(kind); }),
                     qPrintable(kind + u" not among "_s + said.join(u" | "_s)));
    }

    const PaperPages &pages = view->pages();
    const QRectF sheet = pages.sheet();
    QSet<qsizetype> placedMarks;
    for (int page = 0; page < view->layout().pages.size(); ++page) {
        const QList<PaperLine> &lines = view->layout().pages.at(page);
        const QList<QRectF> text = pages.textRects(page);
        const auto inText = [&](QPointF point) {
            return std::any_of(text.cbegin(), text.cend(),
                               [&](const QRectF &rect) { return rect.contains(point); });
        };
        // The will's letters are where its lines stand, all on the sheet: a
        // line's first letter and, but for a line too long to print, its
        // last.
        for (const PaperLine &line : lines) {
            if (line.text.trimmed().isEmpty())
                continue;
            const double middle = line.baseline - QFontMetricsF(line.font).xHeight() / 2;
            const double first = line.spaceWidth * (double(line.indent) + line.condensed / 2);
            QVERIFY2(inText({first, middle}), qPrintable(line.text));
            const double last = line.spaceWidth
                * (double(line.indent)
                   + (double(line.text.size() - line.indent) - 0.5) * line.condensed);
            QVERIFY2(line.refused == PaperLine::Refusal::TooLong || inText({last, middle}),
                     qPrintable(line.text));
        }
        for (const QRectF &letters : text)
            QVERIFY2(sheet.contains(letters), "letters off the sheet");

        const QList<PaperPages::PlacedMark> placed = pages.placedMarks(page);
        const QFont note = pages.noteFont(lines);
        for (qsizetype i = 0; i < placed.size(); ++i) {
            const PaperPages::PlacedMark &mark = placed.at(i);
            placedMarks.insert(mark.mark);
            const QRectF &box = mark.box;
            const QString where
                = u"page %1: \"%2\" at %3,%4 %5x%6"_s.arg(page + 1)
                      .arg(mark.words.isEmpty() ? u"(a blank's place)"_s : mark.words)
                      .arg(box.x())
                      .arg(box.y())
                      .arg(box.width())
                      .arg(box.height());
            QVERIFY2(sheet.contains(box), qPrintable(where + u" leaves the sheet"_s));
            for (const QRectF &letters : text)
                QVERIFY2(!box.intersects(letters),
                         qPrintable(where + u" covers the will's text"_s));
            // Its words fit its box in the face it is drawn in.
            const QRectF needed = QFontMetricsF(note).boundingRect(QRectF(0, 0, box.width(), 1e6),
                                                                   Qt::TextWordWrap, mark.words);
            QVERIFY2(needed.height() <= box.height() + 0.5 && needed.width() <= box.width() + 0.5,
                     qPrintable(where + u" cuts its words"_s));
            for (qsizetype j = 0; j < i; ++j) {
                QVERIFY2(!box.intersects(placed.at(j).box),
                         qPrintable(where + u" meets "_s + placed.at(j).words));
            }
        }
    }
    // Every mark is on its page, in words or shortened.
    QCOMPARE(placedMarks.size(), said.size());
}

void tst_PaperView::aNameTooLongStaysOnThePage_data()
{
    QTest::addColumn<QString>("zoom");
    QTest::newRow("readable") << QString();
    QTest::newRow("width") << u"Fit W&idth"_s;
    QTest::newRow("page") << u"Fit &Page"_s;
    QTest::newRow("true size") << u"&100%"_s;
}

void tst_PaperView::aNameTooLongStaysOnThePage()
{
    QFETCH(QString, zoom);
    // GIVEN a name no paper holds, in the view
    m_particulars->write(Particular::TestatorName, QString(140, u'W'));
    DataEntryWindow *window = open(WillType::SingleParents);
    QTRY_VERIFY(window->paperView() != nullptr);
    PaperView *view = window->paperView();
    QTRY_VERIFY(!view->layout().pages.isEmpty());
    zoomTo(view, zoom);
    int line = -1;
    const QList<PaperLine> &lines = view->layout().pages.first();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).refused == PaperLine::Refusal::TooLong)
            line = int(i);
    }
    QVERIFY(line >= 0);

    // THEN nothing is painted beside the page along its line: the line is
    // cut off on the page
    const PaperPages &pages = view->pages();
    const QRectF page = pages.pageRects().first();
    const QRectF band = pages.lineRect(0, line);
    // (the whole widget is painted: a part beside the page alone would not
    // paint the page; the picture is in the screen's own pixels)
    const QImage whole = const_cast<PaperPages &>(pages).grab().toImage();
    const double ratio = whole.devicePixelRatio();
    const QRect beside
        = QRect(QPoint(int(std::ceil((page.right() + 3) * ratio)),
                       int(std::floor(band.top() * ratio))),
                QPoint(int(pages.width() * ratio) - 1, int(std::ceil(band.bottom() * ratio))))
              .intersected(whole.rect());
    QVERIFY(!beside.isEmpty());
    const QImage shown = whole.copy(beside);
    const QRgb ground = shown.pixel(shown.width() - 1, 0);
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x)
            QVERIFY2(shown.pixel(x, y) == ground, qPrintable(u"painted at %1,%2"_s.arg(x).arg(y)));
    }
    // AND the cut is marked on the page, with the refusal, and the line's
    // letters end on the sheet
    const QList<PaperPages::PlacedMark> placed = pages.placedMarks(0);
    QVERIFY(std::any_of(placed.cbegin(), placed.cend(), [&](const PaperPages::PlacedMark &mark) {
        return mark.words == u"\u2026"_s && mark.box.top() < lines.at(line).baseline
            && mark.box.bottom() > lines.at(line).baseline;
    }));
    for (const QRectF &letters : pages.textRects(0))
        QVERIFY(pages.sheet().contains(letters));
}

void tst_PaperView::eachDateMarkNamesItsBox_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("year");
    QTest::addColumn<bool>("carried"); ///< all three typed for another will
    QTest::addColumn<QString>("zoom");
    // Three refusals and three carried marks stacked on one line: the
    // crowded case, readable and on the whole page.
    for (const QString &zoom : {QString(), u"Fit &Page"_s}) {
        QTest::addRow("none a date, carried%s", zoom.isEmpty() ? "" : ", page")
            << u"Thirtyfirst"_s << u"Febuary"_s << u"99"_s << true << zoom;
    }
    QTest::newRow("a day in figures") << u"31"_s << u"May"_s << u"2030"_s << false << QString();
    QTest::newRow("no such day") << u"Thirty First"_s << u"February"_s << u"2030"_s << false
                                 << QString();
    QTest::newRow("another year") << u"First"_s << u"May"_s << u"1999"_s << false << QString();
    QTest::newRow("carried, a sound date")
        << todayInWords().day << todayInWords().month << todayInWords().year << true << QString();
}

void tst_PaperView::eachDateMarkNamesItsBox()
{
    QFETCH(QString, day);
    QFETCH(QString, month);
    QFETCH(QString, year);
    QFETCH(bool, carried);
    QFETCH(QString, zoom);
    const std::optional<WillType> typedIn
        = carried ? std::optional(anotherThan(WillType::WifeChildren)) : std::nullopt;
    m_particulars->write(Particular::SigningDay, day, typedIn);
    m_particulars->write(Particular::SigningMonth, month, typedIn);
    m_particulars->write(Particular::SigningYear, year, typedIn);
    DataEntryWindow *window = open(WillType::WifeChildren);
    QTRY_VERIFY(window->paperView() != nullptr);
    PaperView *view = window->paperView();
    QTRY_VERIFY(!view->layout().pages.isEmpty());
    zoomTo(view, zoom);

    // Each box's name, as its label in the window says it.
    const QList<std::pair<Particular, QString>> boxes{
        {Particular::SigningDay, u"day of the month"_s},
        {Particular::SigningMonth, u"month"_s},
        {Particular::SigningYear, u"year"_s}};
    const QList<PaperMark> &all = view->pages().marks();
    int marks = 0;
    for (const auto &[particular, name] : boxes) {
        const QString label
            = window->findChild<QLabel *>(u"Label%1"_s.arg(static_cast<int>(particular) + 1))
                  ->text();
        QVERIFY2(label.contains(name, Qt::CaseInsensitive), qPrintable(label));
        // THEN every mark of the box, as drawn on its page, names the box
        for (int page = 0; page < view->layout().pages.size(); ++page) {
            for (const PaperPages::PlacedMark &placed : view->pages().placedMarks(page)) {
                if (all.at(placed.mark).particular != particular || placed.words.isEmpty())
                    continue;
                ++marks;
                QVERIFY2(placed.words.contains(name, Qt::CaseInsensitive),
                         qPrintable(placed.words + u" does not name "_s + name));
            }
        }
    }
    QVERIFY(marks > 0);
}

void tst_PaperView::aShortenedMarkIsSaidWholeInTheStatusLine()
{
    // GIVEN a spouse's name typed as a letter and a long run of figures: what
    // Print says of it quotes the figures, wider than any page
    m_particulars->write(Particular::FirstNominee, u"A"_s + QString(200, u'7'));
    FixedReferenceFont font;
    PaperView view(catalogueRow(WillType::HusbandChildren), *m_particulars, *m_paper, font,
                   nullptr);
    view.resize(600, 700);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_VERIFY(!view.layout().pages.isEmpty());
    const auto *status = view.findChild<QLabel *>(u"status"_s);
    const QList<PaperMark> &marks = view.pages().marks();

    // THEN that mark is shortened on its page to the name of its box, and its
    // whole sentence, as every shortened mark's, is in the status line while
    // its page is in sight, and only then
    bool figures = false;
    for (int page = 0; page < view.layout().pages.size(); ++page) {
        if (page > 0)
            QTest::keyClick(&view, Qt::Key_PageDown);
        QTRY_COMPARE(view.currentPage(), page);
        bool shortened = false;
        for (const PaperPages::PlacedMark &placed : view.pages().placedMarks(page)) {
            const PaperMark &mark = marks.at(placed.mark);
            if (mark.kind == PaperMark::Kind::Refused && mark.words.contains(u"7777"_s)) {
                figures = true;
                QVERIFY(placed.shortened);
                QCOMPARE(placed.words, u"His wife"_s);
            }
            if (placed.shortened) {
                shortened = true;
                QVERIFY2(status->text().contains(mark.sentence()), qPrintable(status->text()));
            }
        }
        if (!shortened)
            QVERIFY2(!status->text().contains(u"7777"_s), qPrintable(status->text()));
    }
    QVERIFY(figures);
}

void tst_PaperView::theFrameIsOnTheScreen_data()
{
    QTest::addColumn<WillType>("type");
    for (const WillType type : allWillTypes)
        QTest::addRow("%s", willTypeName(type)) << type;
}

// Run on X11 under a window manager, which puts a frame round the view, its
// caption on top, and tells the program that frame only once the view is
// on the screen.
void tst_PaperView::theFrameIsOnTheScreen()
{
    if (!windowManagerFramesWindows())
        QSKIP("needs a window manager on X11, which frames the windows itself");
    QFETCH(WillType, type);
    DataEntryWindow *window = open(type);
    QTRY_VERIFY(window->paperView() != nullptr);
    PaperView *view = window->paperView();
    QVERIFY(QTest::qWaitForWindowExposed(view, 30000));

    // WHEN the window manager has told the frame it gives the view
    QTRY_VERIFY_WITH_TIMEOUT(view->windowHandle()->frameMargins().top() > 0, 30000);

    // THEN the whole frame, caption and all, stands on the screen
    const QRect available = view->screen()->availableGeometry();
    QTRY_VERIFY2(available.contains(view->frameGeometry()),
                 qPrintable(u"frame %1,%2 %3x%4 on %5,%6 %7x%8"_s.arg(view->frameGeometry().x())
                                .arg(view->frameGeometry().y())
                                .arg(view->frameGeometry().width())
                                .arg(view->frameGeometry().height())
                                .arg(available.x())
                                .arg(available.y())
                                .arg(available.width())
                                .arg(available.height())));
}

void tst_PaperView::followsTheBoxWithTheKeyboard()
{
    for (std::size_t i = 0; i < particularCount; ++i)
        m_particulars->write(Particular(i), sampleParticulars()[Particular(i)]);
    DataEntryWindow *window = open(WillType::HusbandChildren);
    QTRY_VERIFY(window->paperView() != nullptr);
    PaperView *view = window->paperView();
    QTRY_VERIFY(!view->layout().pages.isEmpty());
    view->resize(view->width(), 300); // a page does not fit: the view must scroll
    auto *scroll = view->findChild<QAbstractScrollArea *>(u"pages"_s);
    const auto inSight = [&](Particular particular) {
        const QRect seen(
            QPoint(scroll->horizontalScrollBar()->value(), scroll->verticalScrollBar()->value()),
            scroll->viewport()->size());
        for (int page = 0; page < view->composed().size(); ++page) {
            for (int line = 0; line < view->composed().at(page).size(); ++line) {
                for (const ParticularSpan &span : view->composed().at(page).at(line).particulars) {
                    const QRect rect = view->pages().lineRect(page, line).toAlignedRect();
                    // Its whole height in sight, and some of its width.
                    if (span.particular == particular && rect.top() >= seen.top()
                        && rect.bottom() <= seen.bottom() && rect.intersects(seen))
                        return true;
                }
            }
        }
        return false;
    };

    // WHEN the guardian's box, whose line stands on the last page, has the keyboard
    auto *guardian = window->findChild<QLineEdit *>(u"Text5"_s);
    QVERIFY(guardian);
    guardian->setFocus(Qt::TabFocusReason);

    // THEN its line comes into sight
    QTRY_VERIFY(inSight(Particular::GuardianName));
    const int at = scroll->verticalScrollBar()->value();

    // AND typing into the box keeps it there
    QTest::keyClicks(guardian, u" and Ann"_s);
    QVERIFY(inSight(Particular::GuardianName));
    QCOMPARE(scroll->verticalScrollBar()->value(), at);

    // AND the next box's line comes into sight in turn
    auto *year = window->findChild<QLineEdit *>(u"Text8"_s);
    year->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(inSight(Particular::SigningYear));
}

void tst_PaperView::aPrintableAreaTooLowIsMarked()
{
    // GIVEN a paper whose printable area is 400 points high
    const QPageLayout low(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                          QMarginsF(18, 221, 18, 221), QPageLayout::Point);
    for (std::size_t i = 0; i < particularCount; ++i)
        m_particulars->write(Particular(i), sampleParticulars()[Particular(i)]);
    FixedPaper source(low);
    FixedReferenceFont font;

    // WHEN the will is viewed on it, and printed on it
    PaperView view(catalogueRow(WillType::SingleParents), *m_particulars, source, font, nullptr);
    QTRY_VERIFY(!view.layout().pages.isEmpty());
    QtPrinterPort port = QtPrinterPort::forPage(low);
    FakeDesktop desktop;
    const PrintOutcome outcome
        = PrintRun(port, desktop.pointer, desktop.messages, font)
              .print(willDocument(WillType::SingleParents), m_particulars->particulars());

    // THEN Print fails, and the view marks it in Print's words, on its pages
    // and on its status line
    QCOMPARE(outcome, PrintOutcome::PrinterFailed);
    QCOMPARE(desktop.messages.shown.size(), 1);
    const QString said = desktop.messages.shown.first().prompt;
    QVERIFY2(said.contains(u"of the page's 57 lines"_s), qPrintable(said));
    QVERIFY2(view.marks().contains(u"refused: "_s + said), qPrintable(view.marks().join(u'\n')));
    QVERIFY(view.findChild<QLabel *>(u"status"_s)->text().contains(said));
}

void tst_PaperView::whatWasTypedForAnotherWillIsShownAsSuch()
{
    // GIVEN a name and a guardian typed for a married man's will
    DataEntryWindow *husband = open(WillType::HusbandChildren);
    QTest::keyClicks(husband->findChild<QWidget *>(u"Text2"_s), u"Ann Lee"_s);
    QTest::keyClicks(husband->findChild<QWidget *>(u"Text5"_s), u"Gus Gray"_s);
    husband->close();

    // WHEN a married woman's will is opened
    DataEntryWindow *wife = open(WillType::WifeChildren);
    QTRY_VERIFY(wife->paperView() != nullptr);
    PaperView *view = wife->paperView();
    QTRY_VERIFY(!view->layout().pages.isEmpty());
    auto *name = wife->findChild<QWidget *>(u"Text2"_s);
    auto *guardian = wife->findChild<QWidget *>(u"Text5"_s);
    auto *spouse = wife->findChild<QWidget *>(u"Text3"_s);
    const auto carried = [&] { return int(view->marks().count(carriedWords.toString())); };
    const auto pagesSay = [&] {
        QString said;
        for (QWidget *child : view->findChildren<QWidget *>()) {
            if (child->inherits("PaperPage"))
                said
                    += QAccessible::queryAccessibleInterface(child)->text(QAccessible::Description);
        }
        return int(said.count(carriedWords.toString()));
    };

    // THEN both boxes are tinted, said so to a screen reader, and marked on
    // their lines, the box the window opened in included; the empty box is not
    const QColor wifeBox = spouse->palette().color(QPalette::Base);
    QVERIFY(name->palette().color(QPalette::Base) != wifeBox);
    QVERIFY(guardian->palette().color(QPalette::Base) != wifeBox);
    QVERIFY(guardian->accessibleDescription().startsWith(carriedWords.toString()));
    QVERIFY(!spouse->accessibleDescription().startsWith(carriedWords.toString()));
    QCOMPARE(carried(), 2);
    QCOMPARE(pagesSay(), 2);

    // AND the guardian's box, passed through by the keyboard and the mouse,
    // stays marked: passing says nothing of whether the name belongs here
    guardian->setFocus(Qt::TabFocusReason);
    guardian->setFocus(Qt::MouseFocusReason);
    spouse->setFocus(Qt::TabFocusReason);
    QCOMPARE(carried(), 2);
    QVERIFY(guardian->palette().color(QPalette::Base) != wifeBox);
    QVERIFY(guardian->accessibleDescription().startsWith(carriedWords.toString()));
    QCOMPARE(pagesSay(), 2);

    // AND the name, edited, is the will's own
    QTest::keyClick(name, Qt::Key_End);
    QTest::keyClicks(name, u"e"_s);
    QTRY_COMPARE(carried(), 1);
    QCOMPARE(name->palette().color(QPalette::Base), wifeBox);
    QCOMPARE(pagesSay(), 1);
}

void tst_PaperView::aCarriedNameIsPrintedOnlyOnceConfirmed_data()
{
    QTest::addColumn<int>("answer"); ///< to the question Print asks
    QTest::newRow("No, the default: nothing is sent") << int(MessageAnswer::No);
    QTest::newRow("Yes: confirmed and printed") << int(MessageAnswer::Yes);
}

void tst_PaperView::aCarriedNameIsPrintedOnlyOnceConfirmed()
{
    QFETCH(int, answer);
    const bool yes = answer == int(MessageAnswer::Yes);
    // GIVEN a single person's will typed in full: the executor and the
    // alternate among it
    DataEntryWindow *single = open(WillType::SingleSiblings);
    const QStringList typed{u"Ann Lee"_s,       u"Elizabeth Anne Kerr"_s, u"Robert James Kerr"_s,
                            todayInWords().day, todayInWords().month,     todayInWords().year};
    const QStringList boxes{u"Text2"_s, u"Text3"_s, u"Text4"_s, u"Text6"_s, u"Text7"_s, u"Text8"_s};
    for (qsizetype i = 0; i < typed.size(); ++i)
        QTest::keyClicks(single->findChild<QWidget *>(boxes.at(i)), typed.at(i));
    single->close();
    // AND a simple will, which has no box for the alternate, tabbed through
    // from its first box to Print
    DataEntryWindow *simple = open(WillType::HusbandSimple);
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    simple->close();

    // WHEN a married woman's will to her brothers and sisters is opened, every
    // box passed through, and Print pressed
    DataEntryWindow *wife = open(WillType::WifeSiblings);
    QTRY_VERIFY(wife->paperView() != nullptr);
    PaperView *view = wife->paperView();
    QTRY_VERIFY(!view->layout().pages.isEmpty());
    for (int i = 0; i < 7; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    const auto carried = [&] { return int(view->marks().count(carriedWords.toString())); };
    QTRY_COMPARE(carried(), 6);
    m_desktop->messages.answers = {answer};
    wife->findChild<QAbstractButton *>(u"Husband"_s)->click();

    // THEN Print asks first, No the default, naming each carried particular
    // by its box and the will it was typed for; the alternate executor
    // carried through the simple will among them
    QCOMPARE(m_desktop->messages.shown.size(), 1);
    const auto &asked = m_desktop->messages.shown.first();
    QCOMPARE(asked.title, DataEntryWindow::carriedTitle.toString());
    QCOMPARE(asked.style, MessageStyle::YesNoQuestionNoDefault);
    QCOMPARE(asked.owner, wife);
    for (const QString &named :
         {u"Her husband: Elizabeth Anne Kerr, typed for Single Person, Everything To "
          u"Brothers and Sisters"_s,
          u"Alternate executor: Robert James Kerr, typed for Single Person, "
          u"Everything To Brothers and Sisters"_s,
          u"Person the will is for: Ann Lee"_s})
        QVERIFY2(asked.prompt.contains(named), qPrintable(asked.prompt));
    // AND only Yes sends the will, and makes the particulars this will's;
    // on No the marks stay until the person says
    QCOMPARE(m_printer.sent, yes ? 1 : 0);
    QTRY_COMPARE(carried(), yes ? 0 : 6);
    QCOMPARE(wife->findChild<QWidget *>(u"Text4"_s)
                 ->accessibleDescription()
                 .startsWith(carriedWords.toString()),
             !yes);
}

void tst_PaperView::startingAfreshEmptiesEveryWindow_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("emptied");
    QTest::newRow("yes") << int(MessageAnswer::Yes) << true;
    QTest::newRow("no") << int(MessageAnswer::No) << false;
}

void tst_PaperView::startingAfreshEmptiesEveryWindow()
{
    QFETCH(int, answer);
    QFETCH(bool, emptied);
    for (std::size_t i = 0; i < particularCount; ++i)
        m_particulars->write(Particular(i), sampleParticulars()[Particular(i)]);
    DataEntryWindow *single = open(WillType::SingleSiblings);
    DataEntryWindow *husband = open(WillType::HusbandChildren);
    QTRY_VERIFY(husband->paperView() != nullptr);
    m_desktop->messages.answers = {answer};

    // WHEN Start Afresh is pressed in a view
    auto *afresh = husband->paperView()->findChild<QAbstractButton *>(u"startAfresh"_s);
    QVERIFY(afresh);
    QCOMPARE(afresh->text(), u"Start &Afresh"_s);
    afresh->click();

    // THEN it asks first, with No the default, over its window
    QCOMPARE(m_desktop->messages.shown.size(), 1);
    QCOMPARE(m_desktop->messages.shown.first().style, MessageStyle::YesNoQuestionNoDefault);
    QCOMPARE(m_desktop->messages.shown.first().title, u"Start Afresh"_s);
    QCOMPARE(m_desktop->messages.shown.first().owner, husband);
    // AND on Yes every box of every open window is empty; on No none is
    for (DataEntryWindow *window : {single, husband}) {
        for (QLineEdit *box : window->findChildren<QLineEdit *>()) {
            if (box->objectName() == u"Text1"_s)
                continue; // the hidden box that sets the font
            QCOMPARE(box->text().isEmpty(), emptied);
        }
        QCOMPARE(window->findChild<QPlainTextEdit *>(u"Text2"_s)->toPlainText().isEmpty(), emptied);
    }
    for (std::size_t i = 0; i < particularCount; ++i)
        QCOMPARE((*m_particulars)[Particular(i)].isEmpty(), emptied);
    // AND on Yes Print waits for a year again in every window, looking so
    // (the panel of the brothers-and-sisters window black, not green), and
    // typing goes on in the first box of the window whose view was asked
    QCOMPARE(single->findChild<QWidget *>(u"Husband"_s)->isEnabled(), !emptied);
    QCOMPARE(husband->findChild<QWidget *>(u"Husband"_s)->isEnabled(), !emptied);
    if (emptied) {
        QCOMPARE(single->findChild<QWidget *>(u"Husband"_s)->palette().color(QPalette::WindowText),
                 QColor(Qt::black));
        QCOMPARE(husband->focusWidget(), husband->findChild<QWidget *>(u"Text2"_s));
        if (onWayland())
            qInfo("on Wayland the compositor hands out the keyboard: only the box the window "
                  "gives it to is checked");
        else
            QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), husband, 30000);
        QTest::keyClicks(husband->findChild<QWidget *>(u"Text8"_s), u"2001"_s);
        QVERIFY(husband->findChild<QWidget *>(u"Husband"_s)->isEnabled());
    }
}

void tst_PaperView::usableButNotClosedUnderAQuestion()
{
    // GIVEN a window with the view of its three-page will
    DataEntryWindow *window = open(WillType::HusbandChildren);
    QTRY_VERIFY(window->paperView() != nullptr);
    QPointer<PaperView> view = window->paperView();
    QTRY_COMPARE(view->layout().pages.size(), 3);
    QVERIFY(QTest::qWaitForWindowExposed(view, 30000));

    // WHEN a real question stands open over the window
    bool checked = false;
    QTimer::singleShot(0, window, [&] {
        // However the checks end, the question is answered.
        const auto answer = qScopeGuard([] {
            if (QWidget *box = QApplication::activeModalWidget())
                box->close();
        });
        QTRY_VERIFY(qobject_cast<QMessageBox *>(QApplication::activeModalWidget()) != nullptr);
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QTRY_VERIFY(box->windowHandle() != nullptr && box->windowHandle()->isExposed());

        // THEN the view still turns its pages and zooms, the keys coming to
        // it as the desktop sends them
        QTest::keyClick(view->windowHandle(), Qt::Key_PageDown);
        QTRY_COMPARE(view->currentPage(), 1);
        const double scale = view->scale();
        QTest::keyClick(view->windowHandle(), Qt::Key_Plus, Qt::ControlModifier);
        QTRY_VERIFY(view->scale() > scale);

        // AND neither the view nor its window closes under the question
        QTest::keyClick(view->windowHandle(), Qt::Key_Escape);
        QVERIFY(!view->close());
        QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
        QTest::qWait(50);
        QVERIFY(view != nullptr && view->isVisible());
        QCOMPARE(m_windows->openWindow(WillType::HusbandChildren), window);
        checked = true;
    });
    QtMessageBox desktop;
    WindowMessages(desktop, window)
        .show(u"Print it with that date?"_s, MessageStyle::YesNoStopNoDefault,
              u"Print This Will?"_s);
    QVERIFY(checked);

    // AND once it is answered, the view closes as before
    QVERIFY(view->close());
    QTRY_VERIFY(view.isNull());
}

int main(int argc, char *argv[])
{
    QuillmereApplication app(argc, argv);
    tst_PaperView test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_paper_view.moc"

#include "data_entry_window.h"
#include "default_paper.h"
#include "desktop_doubles.h"
#include "paper_view.h"
#include "pdf_reader.h"
#include "print_run.h"
#include "quillmere_application.h"
#include "recording_printer.h"
#include "sample_particulars.h"
#include "will_documents.h"
#include "will_particulars_model.h"
#include "will_printer.h"
#include "will_windows.h"
#include "window_platform.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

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

/// A will printer for windows that are not printed from here.
class NoPrinting final : public WillPrinter {
public:
    WillPrinting *printWill(WillType, const ReferenceFontSource &, QWidget *) override
    {
        return new WillPrinting(&m_printings);
    }
    WillPrinting *printCopy(const QByteArray &, QWidget *) override
    {
        return new WillPrinting(&m_printings);
    }

private:
    QObject m_printings;
};

QPageLayout paperOf(const QString &name)
{
    return {QPageSize(name == u"Letter"_s ? QPageSize::Letter : QPageSize::A4),
            QPageLayout::Portrait, QMarginsF(18, 18, 18, 18), QPageLayout::Point};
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
    void marksShowOnlyOnTheScreen_data();
    void marksShowOnlyOnTheScreen();
    void readingIt();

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
    for (const WillType type : allWillTypes) {
        for (const QString &paper : {u"A4"_s, u"Letter"_s})
            QTest::addRow("%s on %s", willTypeName(type), qPrintable(paper))
                << type << paper << Particular::SigningMonth << u"May"_s;
    }
    QTest::newRow("condensed name on Letter")
        << WillType::SingleSiblings << u"Letter"_s << Particular::TestatorName
        << u"Bartholomew Maximilian Fitzgerald-Worthington the Third of Ashby"_s;
    QTest::newRow("blank executor on A4")
        << WillType::HusbandChildren << u"A4"_s << Particular::AlternateExecutor << QString();
}

void tst_PaperView::theViewIsThePaper()
{
    QFETCH(WillType, type);
    QFETCH(QString, paper);
    QFETCH(Particular, changed);
    QFETCH(QString, text);
    WillParticulars particulars = sampleParticulars();
    particulars.write(changed, text);
    for (std::size_t i = 0; i < particularCount; ++i)
        m_particulars->write(Particular(i), particulars[Particular(i)]);
    FixedPaper source(paperOf(paper));
    FixedReferenceFont font;

    // GIVEN the view of the will, and the PDF that Print sends for it
    PaperView view(catalogueRow(type), *m_particulars, source, font, nullptr);
    QTRY_VERIFY(!view.layout().pages.isEmpty());
    const QString file = m_dir.filePath(u"paper.pdf"_s);
    QtPrinterPort port = QtPrinterPort::forPdf(file, paperOf(paper));
    FakeDesktop desktop;
    PrintRun(port, desktop.pointer, desktop.messages, font).lay(willDocument(type), particulars);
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
    } else {
        // Beside its window where the screen has room: right, else left, else
        // over the lower part of the screen.
        const QRect available = single->screen()->availableGeometry();
        const QRect entry = single->frameGeometry();
        const QRect placed = single->paperView()->frameGeometry();
        if (available.right() - entry.right() >= 260)
            QVERIFY(placed.left() > entry.right());
        else if (entry.left() - available.left() >= 260)
            QVERIFY(placed.right() < entry.left());
        else
            QVERIFY(placed.top() > available.center().y());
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
    QVERIFY(shows(single->paperView(), u"Ann Lee"_s));
    QVERIFY(shows(husband->paperView(), u"Ann Lee"_s));
    QCOMPARE(QApplication::focusWidget(), single->findChild<QWidget *>(u"Text2"_s));

    // AND F2 closes the view and opens it again, the keyboard left alone
    QTest::keyClick(single, Qt::Key_F2);
    QTRY_VERIFY(single->paperView() == nullptr);
    QTest::keyClick(single, Qt::Key_F2);
    QTRY_VERIFY(single->paperView() != nullptr);
    QTRY_VERIFY(shows(single->paperView(), u"Ann Lee"_s));
    QCOMPARE(QApplication::activeWindow(), single);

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
    QTest::newRow("blank") << Particular::AlternateExecutor << QString()
                           << u"blank: the name of the alternate executor"_s;
    QTest::newRow("condensed")
        << Particular::TestatorName
        << u"Bartholomew Maximilian Fitzgerald-Worthington the Third of Ashby"_s
        << u"condensed to 7"_s;
    QTest::newRow("too long") << Particular::TestatorName << QString(140, u'n')
                              << u"refused: The name of the person the will is for is too long "
                                 u"to print on this paper: 140 characters"_s;
    QTest::newRow("no such date") << Particular::SigningMonth << u"February"_s
                                  << u"refused: There is no Thirty First February"_s;
}

void tst_PaperView::marksShowOnlyOnTheScreen()
{
    QFETCH(Particular, particular);
    QFETCH(QString, text);
    QFETCH(QString, mark);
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
    QCOMPARE(view->zoom(), PaperView::Zoom::FitWidth);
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
    QCOMPARE(view->zoom(), PaperView::Zoom::FitWidth);
    QCOMPARE(view->scale(), fitted);
    QVERIFY(view->findChild<QLabel *>(u"status"_s)->text().startsWith(u"Page 1 of 3"_s));
}

int main(int argc, char *argv[])
{
    QuillmereApplication app(argc, argv);
    tst_PaperView test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_paper_view.moc"

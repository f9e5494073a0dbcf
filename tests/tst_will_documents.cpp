/*
 * Builds will documents by type, composes them into lines of text and checks page lengths,
 * footers, layout and wording, mostly with no particulars filled in. The last test goes further
 * and puts a document through a whole print run on test doubles, to see that a blank particular
 * stops it before the printer is used. The tables of rows drive the tests, and no state passes
 * from one test to another.
 */
#include "common_blocks.h"
#include "desktop_doubles.h"
#include "print_run.h"
#include "recording_printer.h"
#include "sample_particulars.h"
#include "will_documents.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

// Qt Test keeps row values by their metatype, so both enums are declared here, at global scope and
// ahead of the addColumn and QFETCH calls that use them.
Q_DECLARE_METATYPE(WillType)
Q_DECLARE_METATYPE(Particular)

// Properties every will document must have, checked over whole documents
// rather than restating their lines.
class tst_WillDocuments : public QObject {
    Q_OBJECT

private slots:
    void pages_data();
    void pages();
    // Borrows the rows of pages() so that both tests cover the same will types; the line counts go
    // unread here.
    void linesStayOnTheGrid_data() { pages_data(); }
    void linesStayOnTheGrid();
    void composingIsPure();
    void oneWordingThroughout_data();
    void oneWordingThroughout();
    void aBlankIsRefusedBeforeAnythingIsSent_data();
    void aBlankIsRefusedBeforeAnythingIsSent();
};

void tst_WillDocuments::pages_data()
{
    QTest::addColumn<WillType>("type");
    // One number for each page, in page order, with the footer counted in: {57, 57, 56} is a
    // three-page will whose last page has 55 lines and then its footer.
    QTest::addColumn<QList<int>>("lineCounts");
    QTest::newRow("HusbandSimple") << WillType::HusbandSimple << QList<int>{49};
    QTest::newRow("WifeSimple") << WillType::WifeSimple << QList<int>{49};
    QTest::newRow("HusbandChildren") << WillType::HusbandChildren << QList<int>{57, 57, 56};
    QTest::newRow("WifeChildren") << WillType::WifeChildren << QList<int>{57, 57, 56};
    QTest::newRow("HusbandSiblings") << WillType::HusbandSiblings << QList<int>{57, 57, 42};
    QTest::newRow("WifeSiblings") << WillType::WifeSiblings << QList<int>{57, 57, 42};
    QTest::newRow("SingleParents") << WillType::SingleParents << QList<int>{57, 57, 44};
    QTest::newRow("SingleSiblings") << WillType::SingleSiblings << QList<int>{57, 57, 43};
}

void tst_WillDocuments::pages()
{
    QFETCH(WillType, type);
    QFETCH(QList<int>, lineCounts);
    const WillDocument document = willDocument(type);
    const int pageCount = int(lineCounts.size());

    // A failed QCOMPARE leaves the test function, so the page and line lookups below it cannot run
    // past the end when a page is missing.
    QCOMPARE(document.pages.size(), pageCount);
    for (int p = 0; p < pageCount; ++p) {
        const WillPage &page = document.pages.at(p);
        QCOMPARE(page.size(), lineCounts.at(p));
        // The footer is the page's last line and only there.
        for (qsizetype n = 0; n + 1 < page.size(); ++n)
            QVERIFY(page.at(n).kind != LineKind::Footer);
        QCOMPARE(page.last().kind, LineKind::Footer);
        // Only the first page of a will of several pages has its footer 36 columns in. Later
        // pages, and the single page of a simple will, use 34.
        const int leading = p == 0 && pageCount > 1 ? 36 : 34;
        // Composes a document made of the footer line alone, with no particulars, to get its text.
        // For the first page of three that is 36 spaces and then "Page 1 of 3".
        QCOMPARE(compose({{{page.last()}}, {}}, {}).first().first().text,
                 QString(leading, u' ') + u"Page %1 of %2"_s.arg(p + 1).arg(pageCount));
    }
    // Every will opens with three empty lines in the body style, before any
    // bold or italic is set.
    for (int n = 0; n < 3; ++n) {
        QCOMPARE(document.pages.first().at(n).kind, LineKind::Empty);
        QCOMPARE(document.pages.first().at(n).style, LineStyle::Body);
    }
}

void tst_WillDocuments::linesStayOnTheGrid()
{
    QFETCH(WillType, type);
    const WillDocument document = willDocument(type);
    // With every particular left unset, what is measured is the fixed text alone. This is why a
    // Name line below must equal its bare indent.
    const QList<ComposedPage> pages = compose(document, WillParticulars());

    for (qsizetype p = 0; p < pages.size(); ++p) {
        for (qsizetype n = 0; n < pages.at(p).size(); ++n) {
            // Composed lines carry text but the kind is read from the source document, so the two
            // are matched by position: composing must give one line for each source line, in the
            // same order.
            const WillLine &line = document.pages.at(p).at(n);
            const QString &text = pages.at(p).at(n).text;
            const QString where = u"page %1 line %2: \"%3\""_s.arg(p + 1).arg(n + 1).arg(text);
            // Every fixed line ends by column 70.
            QVERIFY2(text.size() <= 70, qPrintable(where));
            switch (line.kind) {
            case LineKind::Empty:
                QVERIFY2(text.isEmpty(), qPrintable(where));
                break;
            case LineKind::Spacer:
                QVERIFY2(text == MarginPad, qPrintable(where));
                break;
            case LineKind::Name:
                QVERIFY2(text == NameIndent, qPrintable(where));
                QCOMPARE(line.style, LineStyle::Name);
                break;
            case LineKind::Clause:
                // Exactly 14 spaces, a clause number from 1 to 7 with its full stop, then exactly
                // five spaces: 14 + 2 + 5 puts the first letter of the clause after 21 characters.
                QVERIFY2(QRegularExpression(u"^ {14}[1-7]\\. {5}\\S"_s).match(text).hasMatch(),
                         qPrintable(where));
                break;
            case LineKind::Body:
            case LineKind::Composed:
                // The length test stops a line of 14 characters or fewer from passing merely
                // because it starts with the margin.
                QVERIFY2(text.startsWith(MarginPad) && text.size() > 14, qPrintable(where));
                break;
            // Footers have their own indents, which pages() checks, so only the length and
            // character tests apply to them here.
            case LineKind::Footer:
                break;
            }
            // Rejects control characters such as a tab or a line break, which would upset columns
            // counted in characters.
            for (const QChar c : text)
                QVERIFY2(c.isPrint(), qPrintable(where));
        }
    }
}

// Composes one document twice with a changed name between. The first result must keep the old
// name, and a freshly built document must compose to the same pages as the reused one, which shows
// that the earlier calls left nothing behind in it.
void tst_WillDocuments::composingIsPure()
{
    WillParticulars particulars;
    particulars.write(Particular::TestatorName, u"Ann Lee"_s);
    const WillDocument document = willDocument(WillType::WifeSimple);
    const auto first = compose(document, particulars);
    particulars.write(Particular::TestatorName, u"Someone Else"_s);
    const auto second = compose(document, particulars);

    // Index 5 is the sixth line of the first page, where this will prints the testator's name
    // after the indent.
    QCOMPARE(first.first().at(5).text, NameIndent + u"Ann Lee"_s);
    QCOMPARE(second.first().at(5).text, NameIndent + u"Someone Else"_s);
    QCOMPARE(compose(willDocument(WillType::WifeSimple), particulars), second);
}

void tst_WillDocuments::oneWordingThroughout_data()
{
    // Forms that once stood in some wills beside the right one in others.
    QTest::addColumn<QString>("wrong");
    QTest::addColumn<QString>("right");
    QTest::newRow("bequeath") << u"AND BEQUEST"_s << u"AND BEQUEATH"_s;
    // The closing space limits the match to the whole word, so that "the residence" would not
    // count as wrong.
    QTest::newRow("residue") << u"the reside "_s << u"the residue "_s;
    QTest::newRow("this my Will") << u"this my will"_s << u"this my Will"_s;
    QTest::newRow("my Trustee") << u"my trustees"_s << u"my Trustee"_s;
    QTest::newRow("wherever situated") << u"kind and wherever"_s << u"kind, wherever"_s;
    QTest::newRow("die before me,") << u"before me:"_s << u"before me,"_s;
    QTest::newRow("that share after a comma") << u", That share"_s << u", that share"_s;
}

// The wrong form must appear in no will, and the right form in at least one. Matching is
// case-sensitive and looks at one composed line at a time, so a phrase broken across two lines is
// not found.
void tst_WillDocuments::oneWordingThroughout()
{
    QFETCH(QString, wrong);
    QFETCH(QString, right);
    bool rightSeen = false;
    for (const WillType type : allWillTypes) {
        for (const ComposedPage &page : compose(willDocument(type), WillParticulars())) {
            for (const ComposedLine &line : page) {
                QVERIFY2(!line.text.contains(wrong), qPrintable(line.text));
                rightSeen = rightSeen || line.text.contains(right);
            }
        }
    }
    // Without this a row would still pass after its phrase had been reworded or split over two
    // lines, and would then guard nothing.
    QVERIFY(rightSeen);
}

void tst_WillDocuments::aBlankIsRefusedBeforeAnythingIsSent_data()
{
    QTest::addColumn<WillType>("type");
    QTest::addColumn<QList<Particular>>("blanks");
    QTest::addColumn<QString>("message");

    using P = Particular;
    const QString name = u"the name of the person the will is for"_s;
    const QString alternate = u"the name of the alternate executor"_s;
    const QString guardian = u"the name of the guardian"_s;
    const QString date = u"the day of the month, the month and the year"_s;
    // Each will, the particulars it prints, and who its first nominee is to
    // the user, as the window's label says.
    struct Will {
        const char *name;
        WillType type;
        QList<P> printed;
        QString nominee;
    };
    // The order matters for the rows with everything blank: it decides which particulars are left
    // empty and which get only spaces. The message order is built separately below.
    const QList<P> simple{P::TestatorName, P::FirstNominee, P::SigningDay, P::SigningMonth,
                          P::SigningYear};
    const QList<P> children{P::TestatorName, P::FirstNominee, P::AlternateExecutor, P::GuardianName,
                            P::SigningDay,   P::SigningMonth, P::SigningYear};
    const QList<P> withAlternate{P::TestatorName, P::FirstNominee, P::AlternateExecutor,
                                 P::SigningDay,   P::SigningMonth, P::SigningYear};
    // clang-format off
    const QList<Will> wills{
        {"HusbandSimple",   WillType::HusbandSimple,   simple,        u"the name of his wife"_s},
        {"WifeSimple",      WillType::WifeSimple,      simple,        u"the name of her husband"_s},
        {"HusbandChildren", WillType::HusbandChildren, children,      u"the name of his wife"_s},
        {"WifeChildren",    WillType::WifeChildren,    children,      u"the name of her husband"_s},
        {"HusbandSiblings", WillType::HusbandSiblings, withAlternate, u"the name of his wife"_s},
        {"WifeSiblings",    WillType::WifeSiblings,    withAlternate, u"the name of her husband"_s},
        {"SingleParents",   WillType::SingleParents,   withAlternate, u"the name of the executor"_s},
        {"SingleSiblings",  WillType::SingleSiblings,  withAlternate, u"the name of the executor"_s},
    };
    // clang-format on
    const auto message = [](const QString &boxes) {
        return u"The will cannot be printed with a blank: fill in %1, then print again."_s.arg(
            boxes);
    };
    for (const Will &will : wills) {
        // Indexed by the numeric value of the particular, so this order must follow the enum, from
        // TestatorName at 0 to SigningYear at 6. A particular added or moved there needs the same
        // change here.
        const QString words[]
            = {name,           will.nominee, alternate, guardian, u"the day of the month"_s,
               u"the month"_s, u"the year"_s};
        // One row for each particular the will prints, then one with all of them blank: 5, 6 or 7
        // single rows by type, 56 rows in all over the eight wills.
        for (const P blank : will.printed) {
            QTest::addRow("%s, %s blank", will.name, qPrintable(words[int(blank)]))
                << will.type << QList<P>{blank} << message(words[int(blank)]);
        }
        // The signing date comes last and brings its own "and". HusbandSimple expects "the name of
        // the person the will is for, the name of his wife, the day of the month, the month and
        // the year".
        QString all = name + u", "_s + will.nominee + u", "_s;
        if (will.printed.contains(P::AlternateExecutor))
            all += alternate + u", "_s;
        if (will.printed.contains(P::GuardianName))
            all += guardian + u", "_s;
        QTest::addRow("%s, all blank", will.name)
            << will.type << will.printed << message(all + date);
    }
}

void tst_WillDocuments::aBlankIsRefusedBeforeAnythingIsSent()
{
    QFETCH(WillType, type);
    QFETCH(QList<Particular>, blanks);
    QFETCH(QString, message);
    // GIVEN every particular filled in but the blank ones, which are empty or
    // hold only spaces, alternately
    WillParticulars particulars = sampleParticulars();
    // Even positions become empty and odd ones hold only spaces and a tab. A row with a single
    // blank therefore tries just the empty form, and the rows with everything blank try both.
    for (qsizetype i = 0; i < blanks.size(); ++i)
        particulars.write(blanks.at(i), i % 2 == 0 ? QString() : u"  \t "_s);
    FakeDesktop desktop;
    RecordingPrinter printer;
    FixedReferenceFont font;

    const PrintOutcome outcome = PrintRun(printer, desktop.pointer, desktop.messages, font)
                                     .print(willDocument(type), particulars);

    QCOMPARE(outcome, PrintOutcome::Refused);
    // On failure this prints whatever reached the printer, joined with bars.
    QVERIFY2(printer.operations.isEmpty(), qPrintable(printer.operations.join(u'|')));
    // One box must name all the blanks together, not one box for each. Checking the count first
    // also keeps first() below from being called on an empty list.
    QCOMPARE(desktop.messages.shown.size(), 1);
    QCOMPARE(desktop.messages.shown.first().prompt, message);
    QCOMPARE(desktop.messages.shown.first().title, u"This Will Cannot Be Printed Yet"_s);
    QCOMPARE(desktop.messages.shown.first().style, MessageStyle::OkExclamation);
    // Refused at once: the pointer never says busy.
    QVERIFY(desktop.pointer.shapes.isEmpty());
}

// Runs without a GUI application, so these tests need no display.
QTEST_GUILESS_MAIN(tst_WillDocuments)
#include "tst_will_documents.moc"

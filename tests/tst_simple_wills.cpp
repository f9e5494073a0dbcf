/*
 * Prints the two one-page simple wills into a recording printer and checks what was sent: the
 * text, the style, the order of operations, and what the user is shown when printing fails or is
 * refused. A test fills a WillParticulars, hands it to print(), which sets a PrintRun to work
 * between the recorder and the fake desktop, and then reads both of them. They live in the fixture
 * and are replaced by init(), because the recorder adds each run to the ones before. The test for
 * blanks calls compose() directly and uses no printer.
 */
#include "desktop_doubles.h"
#include "print_run.h"
#include "recording_printer.h"
#include "simple_wills.h"
#include "today_in_words.h"
#include "will_documents.h"

#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// QTest::addColumn and QFETCH carry values by meta-type, so an enum used as a column has to be
// registered. The macro specialises a Qt template and must stand at global scope, ahead of the
// first use.
Q_DECLARE_METATYPE(WillType)
Q_DECLARE_METATYPE(Particular)
Q_DECLARE_METATYPE(PrintOutcome)

namespace {

const QString margin(14, u' ');
// Names start in column 31. A blank name still leaves a line of these 30 spaces.
const QString indent(30, u' ');

// Complete input for a simple will. Tests that need something else write one field again, which
// replaces the value given here.
WillParticulars sampleParticulars()
{
    WillParticulars particulars;
    particulars.write(Particular::TestatorName, u"John Albert Smith"_s);
    particulars.write(Particular::FirstNominee, u"Mary Anne Smith"_s);
    // A simple will has no place for these two. Should one slip into a checked line, the exact
    // comparison fails and the odd words show where they came from.
    particulars.write(Particular::AlternateExecutor, u"Never Printed Here"_s);
    particulars.write(Particular::GuardianName, u"Nor Printed Here"_s);
    // Signed today: a date Print takes without a question.
    const TypedDate date = todayInWords();
    particulars.write(Particular::SigningDay, date.day);
    particulars.write(Particular::SigningMonth, date.month);
    particulars.write(Particular::SigningYear, date.year);
    return particulars;
}

} // namespace

// Qt Test runs each private slot as a test, except init() and the slots ending in _data, which
// supply the rows for the slot of the same name without that ending. A data slot renamed on its
// own leaves its test without rows.
class tst_SimpleWills : public QObject {
    Q_OBJECT

private slots:
    void init();

    void lines_data();
    void lines();
    void styleSwitchesAroundTheTitleAndNames();
    void emptyParticularsKeepEveryLine_data();
    void emptyParticularsKeepEveryLine();
    void aLongNameIsPrintedWhole();
    void aFailureStopsTheRunAndIsShownOnce_data();
    void aFailureStopsTheRunAndIsShownOnce();
    void eachRunPrintsTheWholeDocument();
    void aLineTooLongNamesWhatToShorten_data();
    void aLineTooLongNamesWhatToShorten();

private:
    // Kept out of the slots, so that Qt Test does not take it for a test.
    void print(WillType type, const WillParticulars &particulars);

    std::unique_ptr<FakeDesktop> m_desktop;
    RecordingPrinter m_printer;
    FixedReferenceFont m_font;
    // Result of the latest run. init() leaves it alone, so it means something only after the test
    // has printed.
    PrintOutcome m_outcome = PrintOutcome::Printed;
};

// Qt Test calls this before every test function and before every row of a table. The new printer
// drops the recording and also settings such as failAt and charactersThatFit, which would
// otherwise reach the next row.
void tst_SimpleWills::init()
{
    m_desktop = std::make_unique<FakeDesktop>();
    m_printer = RecordingPrinter();
}

// Builds a new PrintRun for each call, so between two prints in one test only the recorder and the
// desktop carry anything over.
void tst_SimpleWills::print(WillType type, const WillParticulars &particulars)
{
    PrintRun run(m_printer, m_desktop->pointer, m_desktop->messages, m_font);
    m_outcome = run.print(willDocument(type), particulars);
}

// 31 rows hold for both wills and each will adds two of its own, 66 in all. Numbers count from 1,
// as on paper. Lines without a row, such as 2 or 9, are covered only by the total of 49 in
// lines().
void tst_SimpleWills::lines_data()
{
    QTest::addColumn<WillType>("type");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    QTest::addColumn<LineStyle>("style");

    struct Row {
        int number;
        QString text;
        LineStyle style;
    };
    // clang-format off
    // line  text                                                                 style
    const QList<Row> shared{
        {1,  QString(),                                                           LineStyle::Body},
        {3,  QString(),                                                           LineStyle::Body},
        {4,  QString(17, u' ') + u"THIS IS THE LAST WILL AND TESTAMENT of ,"_s,   LineStyle::Heading},
        {5,  margin,                                                              LineStyle::Name},
        {6,  indent + u"John Albert Smith"_s,                                     LineStyle::Name},
        {7,  QString(),                                                           LineStyle::Body},
        {8,  margin + u"1.     I HEREBY REVOKE all wills and testamentary"_s,     LineStyle::Body},
        {11, QString(),                                                           LineStyle::Body},
        {13, QString(),                                                           LineStyle::Body},
        {14, indent + u"Mary Anne Smith"_s,                                       LineStyle::Name},
        {15, margin,                                                              LineStyle::Name},
        {16, margin + u"to be the sole Executor and Trustee of this my Will."_s,  LineStyle::Body},
        {17, margin,                                                              LineStyle::Body},
        {18, margin + u"3.     I GIVE, DEVISE, AND BEQUEATH all my property"_s,    LineStyle::Body},
        {22, margin,                                                              LineStyle::Body},
        {23, margin + u"IN TESTIMONY WHEREOF I have to this my Last Will and "_s, LineStyle::Body},
        {24, margin + u"Testament written upon this single page of"_s,             LineStyle::Body},
        {25, margin + u"paper, subscribed my name this %1 day of"_s.arg(todayInWords().day), LineStyle::Body},
        {26, margin + u"%1, A.D. %2."_s.arg(todayInWords().month, todayInWords().year), LineStyle::Body},
        {27, margin,                                                              LineStyle::Body},
        {28, margin + u"SIGNED, PUBLISHED, AND )"_s,                              LineStyle::Body},
        {35, margin + u"same time, who, at the )"_s,                              LineStyle::Body},
        {41, margin + u"subscribed our names   )"_s,                              LineStyle::Body},
        {42, margin + u"as witnesses. )"_s + QString(11, u' ') + QString(30, u'_'), LineStyle::Body},
        {43, margin,                                                              LineStyle::Body},
        {44, margin,                                                              LineStyle::Body},
        {45, margin + QString(26, u'_') + QString(4, u' ') + QString(26, u'_'),   LineStyle::Body},
        {46, QString(22, u' ') + u"witness"_s + QString(26, u' ') + u"witness"_s, LineStyle::Body},
        {47, margin,                                                              LineStyle::Body},
        {48, margin,                                                              LineStyle::Body},
        {49, QString(34, u' ') + u"Page 1 of 1"_s,                                LineStyle::Body},
    };
    // clang-format on
    for (const WillType type : {WillType::HusbandSimple, WillType::WifeSimple}) {
        const char *name = type == WillType::HusbandSimple ? "HusbandSimple" : "WifeSimple";
        for (const Row &row : shared)
            QTest::addRow("%s line %d", name, row.number)
                << type << row.number << row.text << row.style;
    }
    // The only places where the two differ.
    QTest::newRow("HusbandSimple line 12")
        << WillType::HusbandSimple << 12
        << margin + u"2.     I NOMINATE, CONSTITUTE, AND APPOINT, my wife,"_s << LineStyle::Body;
    QTest::newRow("WifeSimple line 12")
        << WillType::WifeSimple << 12
        << margin + u"2.     I NOMINATE, CONSTITUTE, AND APPOINT, my Husband,"_s << LineStyle::Body;
    // Spouse and pronoun change together on this line: "wife" goes with "her", "Husband" with
    // "his". The capital in "Husband" counts too.
    QTest::newRow("HusbandSimple line 21")
        << WillType::HusbandSimple << 21
        << margin + u"appointment, to my wife for her own use absolutely."_s << LineStyle::Body;
    QTest::newRow("WifeSimple line 21")
        << WillType::WifeSimple << 21
        << margin + u"appointment, to my Husband for his own use absolutely."_s << LineStyle::Body;
}

// Prints the whole will again for each row, so a wrong line fails under its own tag and the other
// rows still run.
void tst_SimpleWills::lines()
{
    QFETCH(WillType, type);
    QFETCH(int, number);
    QFETCH(QString, text);
    QFETCH(LineStyle, style);

    print(type, sampleParticulars());

    // Comes first because QCOMPARE leaves the function when it fails, and at() below needs the
    // line to exist.
    QCOMPARE(m_printer.lines.size(), 49);
    const RecordingPrinter::PrintedLine &line = m_printer.lines.at(number - 1);
    QCOMPARE(line.text, text);
    QCOMPARE(printedStyle(line), style);
}

// lines() sees the style a line ended up with. This test looks at the switches themselves: how
// many are sent, and in what order.
void tst_SimpleWills::styleSwitchesAroundTheTitleAndNames()
{
    print(WillType::HusbandSimple, sampleParticulars());

    // Bold is switched off after the title and on again for the testator, although both are bold.
    // The spacer above the name already belongs to the bold span.
    const QStringList expectedStart{
        u"font Courier New"_s, u"size 12"_s, u"line "_s, u"line "_s, u"line "_s,
        // into the title
        u"bold on"_s, u"italic on"_s, u"size 13.5"_s,
        u"line "_s + QString(17, u' ') + u"THIS IS THE LAST WILL AND TESTAMENT of ,"_s,
        // out of the title, then into the testator's bold span
        u"bold off"_s, u"italic off"_s, u"size 12"_s, u"bold on"_s, u"line "_s + margin,
        u"line "_s + indent + u"John Albert Smith"_s, u"bold off"_s, u"line "_s};
    QCOMPARE(m_printer.operations.mid(0, expectedStart.size()), expectedStart);

    // The spouse's bold span: an empty line, bold on, name, spacer, bold off.
    const qsizetype name = m_printer.operations.indexOf(u"line "_s + indent + u"Mary Anne Smith"_s);
    QCOMPARE(m_printer.operations.mid(name - 2, 5),
             (QStringList{u"line "_s, u"bold on"_s, u"line "_s + indent + u"Mary Anne Smith"_s,
                          u"line "_s + margin, u"bold off"_s}));
    QCOMPARE(m_printer.operations.last(), u"end document"_s);
    QCOMPARE(m_printer.operations.filter(u"new page"_s).size(), 0);
    // The whole list is compared, so a second Busy fails as surely as a missing Default.
    QCOMPARE(m_desktop->pointer.shapes,
             (QList<PointerShape>{PointerShape::Busy, PointerShape::Default}));
    QVERIFY(m_desktop->messages.shown.isEmpty());
}

void tst_SimpleWills::emptyParticularsKeepEveryLine_data()
{
    QTest::addColumn<WillType>("type");
    QTest::newRow("HusbandSimple") << WillType::HusbandSimple;
    QTest::newRow("WifeSimple") << WillType::WifeSimple;
}

void tst_SimpleWills::emptyParticularsKeepEveryLine()
{
    // A will with blanks is never printed, but it is composed whole, to show
    // where the blanks are.
    QFETCH(WillType, type);
    const QList<ComposedPage> pages = compose(willDocument(type), WillParticulars());

    QCOMPARE(pages.size(), 1);
    const ComposedPage &lines = pages.first();
    QCOMPARE(lines.size(), 49);
    QCOMPARE(lines.at(5).text, indent);
    QCOMPARE(lines.at(5).style, LineStyle::Name);
    QCOMPARE(lines.at(13).text, indent);
    // A blank day leaves the spaces on both sides of it, hence two between "this" and "day".
    QCOMPARE(lines.at(24).text, margin + u"paper, subscribed my name this  day of"_s);
    QCOMPARE(lines.at(25).text, margin + u", A.D. ."_s);
    QCOMPARE(lines.last().text, QString(34, u' ') + u"Page 1 of 1"_s);
}

void tst_SimpleWills::aLongNameIsPrintedWhole()
{
    WillParticulars particulars = sampleParticulars();
    const QString longName = u"Bartholomew Maximilian Fitzgerald-Worthington the Third of Ashby"_s;
    particulars.write(Particular::TestatorName, longName);

    print(WillType::WifeSimple, particulars);

    QCOMPARE(m_printer.lines.at(5).text, indent + longName);
    QCOMPARE(m_printer.lines.size(), 49);
}

void tst_SimpleWills::aFailureStopsTheRunAndIsShownOnce_data()
{
    QTest::addColumn<int>("failAt");
    QTest::addColumn<bool>("perhapsPrinted");
    QTest::addColumn<QString>("title");
    QTest::addColumn<PrintOutcome>("outcome");
    const QString failed = u"Unable To Print, Please Check Your Printer"_s;
    const QString notKnown = u"The Will May Not Have Been Printed"_s;
    // clang-format off
    QTest::newRow("setting the font name, the very first operation") << 0 << false << failed << PrintOutcome::PrinterFailed;
    QTest::newRow("a line in the middle") << 40 << false << failed << PrintOutcome::PrinterFailed;
    QTest::newRow("ending the document") << 61 << false << failed << PrintOutcome::PrinterFailed;
    // Same operation as the row above, but the printer says paper may have come out. The user must
    // then not be told plainly that printing failed, so title and outcome both change.
    QTest::newRow("ending the document, after which the will may be on paper") << 61 << true << notKnown << PrintOutcome::NotKnown;
    // clang-format on
}

void tst_SimpleWills::aFailureStopsTheRunAndIsShownOnce()
{
    QFETCH(int, failAt);
    QFETCH(bool, perhapsPrinted);
    QFETCH(QString, title);
    QFETCH(PrintOutcome, outcome);
    // GIVEN a full run's operations, and a printer that fails at one of them
    print(WillType::HusbandSimple, sampleParticulars());
    // A copy, because init() below throws the recorder and its lists away.
    const QStringList complete = m_printer.operations;
    // 49 lines, the font and its size, six switches around the title, four around the two names
    // and the end of the document make 62. If this sum changes, the 61 in the table no longer hits
    // the end.
    QCOMPARE(complete.size(), 62);
    init();
    m_printer.failAt = failAt;
    m_printer.failsPerhapsPrinted = perhapsPrinted;

    print(WillType::HusbandSimple, sampleParticulars());

    // THEN nothing is sent after the failing operation
    QCOMPARE(m_printer.operations, complete.mid(0, failAt));
    QCOMPARE(m_desktop->messages.shown.size(), 1);
    // The prompt is the printer's own account of the failure in all four rows; only the title
    // tells the two kinds apart.
    QCOMPARE(m_desktop->messages.shown.first().prompt, m_printer.failure);
    QCOMPARE(m_desktop->messages.shown.first().style, MessageStyle::OkExclamation);
    QCOMPARE(m_desktop->messages.shown.first().title, title);
    QCOMPARE(m_desktop->pointer.shapes,
             (QList<PointerShape>{PointerShape::Busy, PointerShape::Default}));
    QCOMPARE(m_desktop->journal.entries.last(), u"pointer 0"_s); // after the box is closed
    QCOMPARE(m_outcome, outcome);
}

void tst_SimpleWills::eachRunPrintsTheWholeDocument()
{
    // GIVEN a run that failed with the title's bold, italic and size set
    m_printer.failAt = 9;
    print(WillType::WifeSimple, sampleParticulars());
    const qsizetype afterFailure = m_printer.lines.size();

    // WHEN two complete runs follow, as another copy does
    print(WillType::WifeSimple, sampleParticulars());
    print(WillType::WifeSimple, sampleParticulars());

    // THEN each prints the whole document and ends its own
    QCOMPARE(m_printer.documentsEnded, 2);
    // With four lines left by the failed run, the first full copy is entries 4 to 52 and the
    // second starts at 53.
    const auto first = m_printer.lines.mid(afterFailure, 49);
    const auto second = m_printer.lines.mid(afterFailure + 49);
    QCOMPARE(second.size(), 49);
    for (int i = 0; i < 49; ++i) {
        QCOMPARE(first.at(i).text, second.at(i).text);
        // The failed run left bold and italic on; the three empty lines that
        // open the next run mark nothing, and from the title on all is alike.
        if (i >= 3)
            QCOMPARE(printedStyle(first.at(i)), printedStyle(second.at(i)));
    }
}

void tst_SimpleWills::aLineTooLongNamesWhatToShorten_data()
{
    QTest::addColumn<Particular>("particular");
    QTest::addColumn<QString>("text");
    // Room for the whole line, not for the particular alone. The first row gives 30 + 83 = 113:
    // the indent takes 30, which leaves 83 for the name.
    QTest::addColumn<int>("charactersThatFit");
    QTest::addColumn<QString>("message");
    // A name is to be shortened only as the person's papers write it; a date
    // has no papers to follow.
    const QString nameTail
        = u" Shorten it, keeping the name exactly as it is written on the person's passport or other identity papers, and print again."_s;
    const QString dateTail = u" Shorten it and print again."_s;
    // clang-format off
    QTest::newRow("name from column 31") << Particular::TestatorName << QString(112, u'n') << 30 + 83
        << u"The name of the person the will is for is too long to print on this paper: 112 characters, at most 83 fit."_s + nameTail;
    QTest::newRow("month between fixed words") << Particular::SigningMonth << QString(50, u'm') << 70
        << u"The month is too long to print on this paper: 50 characters, at most 44 fit."_s + dateTail;
    QTest::newRow("Arabic day, set apart") << Particular::SigningDay << QString(60, QChar(0x0645)) << 70
        << u"The day of the month is too long to print on this paper: 60 characters, at most 17 fit."_s + dateTail;
    // The room is counted in UTF-16 units, the message in characters. After the indent 40 units
    // are left: the 20 plain letters take 20, and ten of the others, at two units each, take the
    // rest, so 30 characters fit. The whole name is 40 characters in 60 units.
    QTest::newRow("letters outside the basic plane") << Particular::FirstNominee << QString(20, u'x') + QString::fromUcs4(U"\U0001D400", 1).repeated(20) << 70
        << u"The name of his wife is too long to print on this paper: 40 characters, at most 30 fit."_s + nameTail;
    // clang-format on
}

void tst_SimpleWills::aLineTooLongNamesWhatToShorten()
{
    QFETCH(Particular, particular);
    QFETCH(QString, text);
    QFETCH(int, charactersThatFit);
    QFETCH(QString, message);
    WillParticulars particulars = sampleParticulars();
    // Replaces one sample value and leaves the others as they were, so only this text can cause
    // the refusal.
    particulars.write(particular, text);
    m_printer.charactersThatFit = charactersThatFit;

    // What the port refuses, whatever Print makes of the text's meaning.
    m_outcome = PrintRun(m_printer, m_desktop->pointer, m_desktop->messages, m_font)
                    .printVetted(willDocument(WillType::HusbandSimple), particulars);

    // A refusal of what was typed: the printer is fine, and nothing was sent.
    QCOMPARE(m_outcome, PrintOutcome::Refused);
    QCOMPARE(m_desktop->messages.shown.size(), 1);
    QCOMPARE(m_desktop->messages.shown.first().prompt, message);
    QCOMPARE(m_desktop->messages.shown.first().title, u"This Will Cannot Be Printed Yet"_s);
    QCOMPARE(m_printer.documentsEnded, 0);
    // The pointer turns busy before the refusal, so this path has to set it back as well.
    QCOMPARE(m_desktop->pointer.shapes,
             (QList<PointerShape>{PointerShape::Busy, PointerShape::Default}));
}

// Starts a QCoreApplication without a GUI, so the tests need no display. The class is defined in
// this source, so the moc output has to be included after it.
QTEST_GUILESS_MAIN(tst_SimpleWills)
#include "tst_simple_wills.moc"

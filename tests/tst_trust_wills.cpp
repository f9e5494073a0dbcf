/*
 * Prints the six three-page trust wills into a recording printer and compares chosen lines, page
 * lengths and the guardian's name with fixed expectations. lines() takes one line of one will per
 * table row and checks text and style, while pagesAndTotals() guards the page lengths. Its table
 * also serves the two tests that follow it, where a last page of 56 lines marks the wills that
 * name a guardian. The helper print() builds a new printer and desktop for each call, so no state
 * passes from one row to another.
 */
#include "desktop_doubles.h"
#include "print_run.h"
#include "recording_printer.h"
#include "sample_particulars.h"
#include "will_documents.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

// Lets QTest::addColumn and QFETCH carry the enum as a table column.
Q_DECLARE_METATYPE(WillType)

namespace {

// Body text starts in column 15. A line of just these 14 spaces is a spacer and is checked as
// such, not as an empty line.
const QString margin(14, u' ');
// Names start in column 31, and a blank name still leaves these 30 spaces on its line.
const QString indent(30, u' ');

/// How a table row's text is held against the printed line.
enum class Match { Exact, Prefix, Pattern };

// The array takes its size from the list, and every type in it gets all the shared rows of
// lines_data(). A type added here needs its own row in pagesAndTotals_data() as well, since that
// table is written out by hand.
constexpr std::array trustTypes{WillType::HusbandChildren, WillType::WifeChildren,
                                WillType::HusbandSiblings, WillType::WifeSiblings,
                                WillType::SingleParents,   WillType::SingleSiblings};

} // namespace

// Has to stand outside the namespace, because the macro specialises a Qt template at global scope,
// and before lines_data(), which uses Match as a column.
Q_DECLARE_METATYPE(Match)

class tst_TrustWills : public QObject {
    Q_OBJECT

private slots:
    void lines_data();
    void lines();
    // This slot's table is also the table of the next two tests, whose own data slots just call
    // it.
    void pagesAndTotals_data();
    void pagesAndTotals();
    void emptyParticularsKeepEveryPage_data();
    void emptyParticularsKeepEveryPage();
    void onlyTheChildrenWillsPrintTheGuardian_data();
    void onlyTheChildrenWillsPrintTheGuardian();

private:
    // Returns the recorder by value, so the caller can read it after the desktop and the font are
    // gone. The outcome and any message are dropped: a run that fails shows up only as lines or
    // pages that are not there. Being no slot, it is not run as a test.
    RecordingPrinter print(WillType type, const WillParticulars &particulars)
    {
        RecordingPrinter printer;
        FakeDesktop desktop;
        FixedReferenceFont font;
        PrintRun(printer, desktop.pointer, desktop.messages, font)
            .print(willDocument(type), particulars);
        return printer;
    }
};

void tst_TrustWills::lines_data()
{
    QTest::addColumn<WillType>("type");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("line");
    QTest::addColumn<Match>("match");
    QTest::addColumn<QString>("text");
    QTest::addColumn<LineStyle>("style");

    struct Row {
        // Page and line both count from 1, and the line starts again at 1 on each page.
        int page;
        int line;
        Match match;
        QString text;
        LineStyle style;
    };
    // clang-format off
    // page, line, how matched, text, style: the same in all six trust wills
    const QList<Row> shared{
        {1, 4, Match::Exact, QString(17, u' ') + u"THIS IS THE LAST WILL AND TESTAMENT of ,"_s, LineStyle::Heading},
        {1, 6, Match::Exact, indent + u"John Albert Smith"_s, LineStyle::Name},
        {1, 8, Match::Prefix, margin + u"1.     I HEREBY REVOKE all wills and testamentary"_s, LineStyle::Body},
        {1, 12, Match::Prefix, margin + u"2.     I NOMINATE, CONSTITUTE, AND APPOINT, "_s, LineStyle::Body},
        {1, 14, Match::Exact, indent + u"Mary Anne Smith"_s, LineStyle::Name},
        {1, 15, Match::Exact, margin, LineStyle::Name},
        {1, 16, Match::Exact, margin + u"to be the sole Executor and Trustee of this my Will."_s, LineStyle::Body},
        {1, 19, Match::Exact, margin, LineStyle::Body},
        {1, 20, Match::Exact, indent + u"Peter James Brown"_s, LineStyle::Name},
        {1, 21, Match::Exact, margin, LineStyle::Name},
        {1, 22, Match::Exact, margin + u"to be the sole Executor and Trustee of this my Will."_s, LineStyle::Body},
        {1, 23, Match::Exact, margin, LineStyle::Body},
        {1, 24, Match::Exact, margin + u"3.     I GIVE, DEVISE, AND BEQUEATH all my property of"_s, LineStyle::Body},
        {1, 28, Match::Exact, margin + u"trusts, namely:"_s, LineStyle::Body},
        {1, 29, Match::Prefix, QString(21, u' ') + u"a)      To use his or her discretion in the"_s, LineStyle::Body},
        {1, 45, Match::Prefix, QString(21, u' ') + u"b)      To use his or her discretion in making"_s, LineStyle::Body},
        {1, 52, Match::Prefix, QString(21, u' ') + u"c)      To make any division of my estate"_s, LineStyle::Body},
        {1, 55, Match::Exact, margin, LineStyle::Body},
        {1, 56, Match::Exact, margin, LineStyle::Body},
        {1, 57, Match::Exact, QString(36, u' ') + u"Page 1 of 3"_s, LineStyle::Body},
        {2, 1, Match::Exact, margin, LineStyle::Body},
        {2, 3, Match::Exact, margin, LineStyle::Body},
        {2, 4, Match::Pattern, margin + u"\\S"_s, LineStyle::Body},
        {2, 15, Match::Prefix, QString(21, u' ') + u"d)      To make a distribution of assets"_s, LineStyle::Body},
        {2, 24, Match::Prefix, margin + u"e)      To pay my just debts, funeral, and"_s, LineStyle::Body},
        {2, 39, Match::Prefix, margin + u"f)      To "_s, LineStyle::Body},
        {2, 57, Match::Exact, QString(34, u' ') + u"Page 2 of 3"_s, LineStyle::Body},
    };
    // clang-format on
    for (const WillType type : trustTypes) {
        for (const Row &row : shared)
            QTest::addRow("%s page %d line %d", willTypeName(type), row.page, row.line)
                << type << row.page << row.line << row.match << row.text << row.style;
    }

    // clang-format off
    // will type, page, line, how matched, text, style: where the six differ
    const QList<std::pair<WillType, Row>> particular{
        {WillType::HusbandChildren, {1, 12, Match::Exact, margin + u"2.     I NOMINATE, CONSTITUTE, AND APPOINT, my wife,"_s, LineStyle::Body}},
        {WillType::WifeChildren,    {1, 12, Match::Exact, margin + u"2.     I NOMINATE, CONSTITUTE, AND APPOINT, my Husband,"_s, LineStyle::Body}},
        {WillType::HusbandSiblings, {1, 12, Match::Exact, margin + u"2.     I NOMINATE, CONSTITUTE, AND APPOINT, my wife,"_s, LineStyle::Body}},
        {WillType::WifeSiblings,    {1, 12, Match::Exact, margin + u"2.     I NOMINATE, CONSTITUTE, AND APPOINT, my husband,"_s, LineStyle::Body}},
        {WillType::SingleParents,   {1, 12, Match::Exact, margin + u"2.     I NOMINATE, CONSTITUTE, AND APPOINT, "_s, LineStyle::Body}},
        {WillType::SingleSiblings,  {1, 12, Match::Exact, margin + u"2.     I NOMINATE, CONSTITUTE, AND APPOINT, "_s, LineStyle::Body}},
        {WillType::HusbandChildren, {1, 17, Match::Exact, margin + u"If she is unable or unwilling to act, I THEN NOMINATE,"_s, LineStyle::Body}},
        {WillType::WifeChildren,    {1, 17, Match::Exact, margin + u"If he is unable or unwilling to act, I THEN NOMINATE,"_s, LineStyle::Body}},
        {WillType::WifeSiblings,    {1, 17, Match::Exact, margin + u"If he is unable or unwilling to act, I THEN NOMINATE,"_s, LineStyle::Body}},
        {WillType::HusbandChildren, {1, 18, Match::Exact, margin + u"CONSTITUTE AND APPOINT"_s, LineStyle::Body}},
        {WillType::WifeSiblings,    {1, 18, Match::Exact, margin + u"CONSTITUTE AND APPOINT"_s, LineStyle::Body}},
        // a single person's executor may be a man or a woman: the clause names the office
        {WillType::SingleSiblings,  {1, 17, Match::Exact, margin + u"If my Executor is unable or unwilling to act, I THEN"_s, LineStyle::Body}},
        {WillType::SingleParents,   {1, 17, Match::Exact, margin + u"If my Executor is unable or unwilling to act, I THEN"_s, LineStyle::Body}},
        {WillType::SingleSiblings,  {1, 18, Match::Exact, margin + u"NOMINATE, CONSTITUTE AND APPOINT"_s, LineStyle::Body}},
        {WillType::SingleParents,   {1, 18, Match::Exact, margin + u"NOMINATE, CONSTITUTE AND APPOINT"_s, LineStyle::Body}},
        // f) line 2 names the spouse and the spouse's pronoun; g) line 1 the spouse
        {WillType::HusbandChildren, {2, 40, Match::Pattern, margin + u".*\\bwife\\b.*\\bher\\b"_s, LineStyle::Body}},
        {WillType::WifeChildren,    {2, 40, Match::Pattern, margin + u".*\\bHusband\\b.*\\bHis\\b"_s, LineStyle::Body}},
        {WillType::HusbandSiblings, {2, 40, Match::Pattern, margin + u".*\\bwife\\b.*\\bher\\b"_s, LineStyle::Body}},
        {WillType::WifeSiblings,    {2, 40, Match::Pattern, margin + u".*\\bhusband\\b.*\\bhis\\b"_s, LineStyle::Body}},
        // g) passes the share on by the guardian's test: the spouse does not survive
        {WillType::HusbandChildren, {2, 41, Match::Exact, margin + u"g)      provided that if my wife should not"_s, LineStyle::Body}},
        {WillType::WifeChildren,    {2, 41, Match::Exact, margin + u"g)      provided that if my Husband should not"_s, LineStyle::Body}},
        {WillType::HusbandSiblings, {2, 41, Match::Exact, margin + u"g)      provided that if my wife should not"_s, LineStyle::Body}},
        {WillType::WifeSiblings,    {2, 41, Match::Exact, margin + u"g)      provided that if my husband should not"_s, LineStyle::Body}},
        {WillType::HusbandChildren, {2, 42, Match::Exact, margin + u"survive me, my wife's share shall be paid or"_s, LineStyle::Body}},
        {WillType::WifeChildren,    {2, 42, Match::Exact, margin + u"survive me, my Husband's share shall be paid or"_s, LineStyle::Body}},
        {WillType::HusbandSiblings, {2, 42, Match::Exact, margin + u"survive me, that share shall be paid or"_s, LineStyle::Body}},
        {WillType::WifeSiblings,    {2, 42, Match::Exact, margin + u"survive me, that share shall be paid or"_s, LineStyle::Body}},
        // clause 4, and the second page turn
        {WillType::HusbandChildren, {2, 46, Match::Prefix, margin + u"4.     I DECLARE that in this my Will"_s, LineStyle::Body}},
        {WillType::WifeSiblings,    {2, 46, Match::Prefix, margin + u"4.     I DECLARE that in this my Will"_s, LineStyle::Body}},
        {WillType::SingleParents,   {2, 51, Match::Prefix, margin + u"4.     I DECLARE that in this my Will"_s, LineStyle::Body}},
        {WillType::SingleSiblings,  {2, 53, Match::Prefix, margin + u"4.     I DECLARE that in this my Will"_s, LineStyle::Body}},
        {WillType::HusbandChildren, {2, 53, Match::Prefix, margin + u"5.     If any of my children should become entitled"_s, LineStyle::Body}},
        {WillType::WifeChildren,    {2, 55, Match::Exact, margin, LineStyle::Body}},
        {WillType::HusbandSiblings, {2, 52, Match::Exact, margin, LineStyle::Body}},
        {WillType::SingleParents,   {2, 55, Match::Exact, margin, LineStyle::Body}},
        {WillType::SingleSiblings,  {2, 56, Match::Exact, margin, LineStyle::Body}},
        {WillType::SingleSiblings,  {2, 44, Match::Exact, margin, LineStyle::Body}},
        {WillType::SingleSiblings,  {2, 45, Match::Prefix, margin + u"g)      If any of my above stated brothers and"_s, LineStyle::Body}},
        {WillType::SingleSiblings,  {2, 39, Match::Prefix, margin + u"f)      To divide the residue of my estate"_s, LineStyle::Body}},
        {WillType::SingleParents,   {2, 39, Match::Prefix, margin + u"f)      To divide the residue of my estate into"_s, LineStyle::Body}},
        {WillType::SingleParents,   {2, 42, Match::Prefix, margin + u"g)      provided that if one of my parents"_s, LineStyle::Body}},
        {WillType::SingleParents,   {2, 46, Match::Prefix, margin + u"h)      provided that if both my parents should"_s, LineStyle::Body}},
        // page 3
        {WillType::HusbandChildren, {3, 3, Match::Exact, margin, LineStyle::Body}},
        // clause 5: a child's share is held until 18, or majority if later
        {WillType::HusbandChildren, {3, 4, Match::Exact, margin + u"18 years, or the age of majority if that is later, that"_s, LineStyle::Body}},
        {WillType::WifeChildren,    {3, 4, Match::Exact, margin + u"18 years, or the age of majority if that is later, that"_s, LineStyle::Body}},
        {WillType::WifeChildren,    {3, 5, Match::Exact, margin + u"share shall not be paid to that child but shall be held"_s, LineStyle::Body}},
        {WillType::HusbandChildren, {3, 10, Match::Exact, margin + u"until he or she attains that age, and shall then pay the"_s, LineStyle::Body}},
        {WillType::HusbandChildren, {3, 11, Match::Exact, margin + u"balance to that child for his or her own use absolutely."_s, LineStyle::Body}},
        {WillType::WifeChildren,    {3, 13, Match::Prefix, margin + u"6.     If any person, other than my own children,"_s, LineStyle::Body}},
        {WillType::WifeChildren,    {3, 23, Match::Exact, margin + u"7.     It is my wish and instructions that my Husband be"_s, LineStyle::Body}},
        {WillType::HusbandChildren, {3, 23, Match::Exact, margin + u"7.     It is my wish and instructions that my wife be"_s, LineStyle::Body}},
        // clause 7: the guardian named if the spouse does not survive
        {WillType::HusbandChildren, {3, 24, Match::Exact, margin + u"the guardian of my children, and if my wife should"_s, LineStyle::Body}},
        {WillType::WifeChildren,    {3, 24, Match::Exact, margin + u"the guardian of my children, and if my Husband should"_s, LineStyle::Body}},
        {WillType::HusbandChildren, {3, 25, Match::Exact, margin + u"not survive me, then I NOMINATE, CONSTITUTE AND"_s, LineStyle::Body}},
        {WillType::WifeChildren,    {3, 25, Match::Exact, margin + u"not survive me, then I NOMINATE, CONSTITUTE AND"_s, LineStyle::Body}},
        {WillType::HusbandChildren, {3, 26, Match::Exact, margin + u"APPOINT as guardian of my children,"_s, LineStyle::Body}},
        {WillType::WifeChildren,    {3, 26, Match::Exact, margin + u"APPOINT as guardian of my children,"_s, LineStyle::Body}},
        {WillType::WifeChildren,    {3, 27, Match::Exact, margin, LineStyle::Body}},
        {WillType::WifeChildren,    {3, 28, Match::Exact, indent + u"Susan Jane Brown"_s, LineStyle::Name}},
        {WillType::WifeChildren,    {3, 29, Match::Exact, margin, LineStyle::Body}},
        {WillType::WifeChildren,    {3, 30, Match::Exact, margin + u"IN TESTIMONY WHEREOF I have to this my Last Will and "_s, LineStyle::Body}},
        // a will of three pages speaks of the preceding pages, not of a single one
        {WillType::WifeChildren,    {3, 31, Match::Exact, margin + u"Testament written upon this and the preceding pages of"_s, LineStyle::Body}},
        {WillType::SingleSiblings,  {3, 18, Match::Exact, margin + u"Testament written upon this and the preceding pages of"_s, LineStyle::Body}},
        {WillType::HusbandSiblings, {3, 4, Match::Exact, margin, LineStyle::Body}},
        {WillType::HusbandSiblings, {3, 5, Match::Prefix, margin + u"5.     If any person shall become"_s, LineStyle::Body}},
        {WillType::WifeSiblings,    {3, 15, Match::Exact, margin, LineStyle::Body}},
        {WillType::WifeSiblings,    {3, 16, Match::Prefix, margin + u"IN TESTIMONY WHEREOF"_s, LineStyle::Body}},
        {WillType::SingleParents,   {3, 3, Match::Exact, margin, LineStyle::Body}},
        {WillType::SingleParents,   {3, 4, Match::Pattern, margin + u"\\S"_s, LineStyle::Body}},
        {WillType::SingleParents,   {3, 7, Match::Prefix, margin + u"5.     If any person shall become"_s, LineStyle::Body}},
        {WillType::SingleParents,   {3, 18, Match::Prefix, margin + u"IN TESTIMONY WHEREOF"_s, LineStyle::Body}},
        {WillType::SingleParents,   {3, 21, Match::Exact, margin + todayInWords().month + u", A.D. "_s + todayInWords().year + u"."_s, LineStyle::Body}},
        {WillType::SingleSiblings,  {3, 1, Match::Exact, margin, LineStyle::Body}},
        {WillType::SingleSiblings,  {3, 2, Match::Pattern, margin + u"\\S"_s, LineStyle::Body}},
        {WillType::SingleSiblings,  {3, 6, Match::Prefix, margin + u"5.     If any person shall become"_s, LineStyle::Body}},
        {WillType::SingleSiblings,  {3, 17, Match::Prefix, margin + u"IN TESTIMONY WHEREOF"_s, LineStyle::Body}},
        {WillType::SingleSiblings,  {3, 43, Match::Exact, QString(34, u' ') + u"Page 3 of 3"_s, LineStyle::Body}},
        {WillType::SingleParents,   {3, 44, Match::Exact, QString(34, u' ') + u"Page 3 of 3"_s, LineStyle::Body}},
        {WillType::HusbandSiblings, {3, 42, Match::Exact, QString(34, u' ') + u"Page 3 of 3"_s, LineStyle::Body}},
        {WillType::WifeChildren,    {3, 56, Match::Exact, QString(34, u' ') + u"Page 3 of 3"_s, LineStyle::Body}},
    };
    // clang-format on
    for (const auto &[type, row] : particular)
        QTest::addRow("%s page %d line %d", willTypeName(type), row.page, row.line)
            << type << row.page << row.line << row.match << row.text << row.style;
}

// Prints the complete will for each row and looks at one line of it. A line that moved therefore
// fails in its own row and in those of its neighbours that moved with it.
void tst_TrustWills::lines()
{
    QFETCH(WillType, type);
    QFETCH(int, page);
    QFETCH(int, line);
    QFETCH(Match, match);
    QFETCH(QString, text);
    QFETCH(LineStyle, style);

    const RecordingPrinter printer = print(type, sampleParticulars());
    const auto lines = printer.page(page);
    // at() must not be called past the end. QVERIFY leaves the function when it fails, so a page
    // that came out short is reported here and the access below is not reached.
    QVERIFY(line <= lines.size());
    const RecordingPrinter::PrintedLine &printed = lines.at(line - 1);
    // Both texts are passed to one arg() call, which fills the places in a single pass. A percent
    // sign in the printed text is therefore not taken for a place to fill.
    const QString where = u"\"%1\" against \"%2\""_s.arg(printed.text, text);
    switch (match) {
    case Match::Exact:
        // QVERIFY2 is used in all three cases so that the failure message shows both texts in the
        // same form.
        QVERIFY2(printed.text == text, qPrintable(where));
        break;
    case Match::Prefix:
        // Leaves the rest of the line open, so wording after the given start can change without
        // failing the row.
        QVERIFY2(printed.text.startsWith(text), qPrintable(where));
        break;
    case Match::Pattern:
        // The added '^' ties the pattern to the start of the line, so the margin in it has to be
        // the first 14 characters. Margin and "\S" together ask for text beginning exactly in
        // column 15: a spacer line fails, and so does a line with 15 spaces in front.
        QVERIFY2(QRegularExpression(u'^' + text).match(printed.text).hasMatch(), qPrintable(where));
        break;
    }
    // Checked for every kind of match, so a row with an open text still fixes the style.
    QCOMPARE(printedStyle(printed), style);
}

// One row for each will. The pairs for husband and wife have equal lengths, while the two wills
// for a single person differ by one line.
void tst_TrustWills::pagesAndTotals_data()
{
    QTest::addColumn<WillType>("type");
    // Number of lines on page 3. The first two pages need no column, as they have 57 lines in all
    // six wills.
    QTest::addColumn<int>("lastPage");
    // Only the two children wills reach 56 lines. The tests that borrow this table use that number
    // to recognise them, so a change of length here has to be carried into their comparisons with
    // 56.
    QTest::newRow("HusbandChildren") << WillType::HusbandChildren << 56;
    QTest::newRow("WifeChildren") << WillType::WifeChildren << 56;
    QTest::newRow("HusbandSiblings") << WillType::HusbandSiblings << 42;
    QTest::newRow("WifeSiblings") << WillType::WifeSiblings << 42;
    QTest::newRow("SingleParents") << WillType::SingleParents << 44;
    QTest::newRow("SingleSiblings") << WillType::SingleSiblings << 43;
}

// Checks the lengths page by page as well as the sum, because a line that slips from one page to
// the next leaves the sum as it was.
void tst_TrustWills::pagesAndTotals()
{
    QFETCH(WillType, type);
    QFETCH(int, lastPage);
    const RecordingPrinter printer = print(type, sampleParticulars());

    QCOMPARE(printer.page(1).size(), 57);
    QCOMPARE(printer.page(2).size(), 57);
    QCOMPARE(printer.page(3).size(), lastPage);
    // The first two pages give 57 + 57 = 114. With the last page the total is 170 for the children
    // wills and 156 for the married siblings wills.
    QCOMPARE(printer.lines.size(), 114 + lastPage); // 158 and 157 for a single person
    // Three pages need two page turns. One more, sent after the last page, would push out an empty
    // sheet.
    QCOMPARE(printer.operations.filter(u"new page"_s).size(), 2);
    // Nothing may follow the end of the document, and the count below makes sure that it is ended
    // once and not once per page.
    QCOMPARE(printer.operations.last(), u"end document"_s);
    QCOMPARE(printer.documentsEnded, 1);
}

// The lengths must be the same with blanks as with names, so the same rows serve here.
void tst_TrustWills::emptyParticularsKeepEveryPage_data() { pagesAndTotals_data(); }

// Goes through compose() alone, without printer or desktop, and counts the lines of each page it
// returns.
void tst_TrustWills::emptyParticularsKeepEveryPage()
{
    // A will with blanks is never printed, but it is composed whole, to show
    // where the blanks are.
    QFETCH(WillType, type);
    QFETCH(int, lastPage);
    const QList<ComposedPage> pages = compose(willDocument(type), WillParticulars());

    // Guards the three at() calls below, which need all three pages to exist.
    QCOMPARE(pages.size(), 3);
    QCOMPARE(pages.at(0).size(), 57);
    QCOMPARE(pages.at(1).size(), 57);
    QCOMPARE(pages.at(2).size(), lastPage);
    // The lines of page 1 for the testator, the first executor and the alternate. They are counted
    // from 1 here, hence the line - 1 below.
    for (const int line : {6, 14, 20})
        QCOMPARE(pages.at(0).at(line - 1).text, indent);
    if (lastPage == 56) // the guardian's name line stays, 30 spaces
        QCOMPARE(pages.at(2).at(27).text, indent);
}

// Needs a row for each will; the length in it tells which of them should show the guardian.
void tst_TrustWills::onlyTheChildrenWillsPrintTheGuardian_data() { pagesAndTotals_data(); }

// Gives all six wills a guardian, as happens when a name is left over from other input, and counts
// how often it comes out.
void tst_TrustWills::onlyTheChildrenWillsPrintTheGuardian()
{
    QFETCH(WillType, type);
    QFETCH(int, lastPage);
    WillParticulars particulars = sampleParticulars();
    // Replaces the sample guardian with words that occur nowhere else in the wills, so that every
    // hit in the count below comes from this field.
    particulars.write(Particular::GuardianName, u"Guardian From Another Window"_s);

    const RecordingPrinter printer = print(type, particulars);

    // Adds up over all three pages, because the name must not turn up in an unexpected place
    // either.
    int printed = 0;
    for (const auto &line : printer.lines)
        printed += line.text.contains(u"Guardian From Another Window"_s) ? 1 : 0;
    // Compared with an exact number, so a guardian printed twice in a children will fails just as
    // one printed in a siblings or parents will does.
    QCOMPARE(printed, lastPage == 56 ? 1 : 0);
}

// Gives the test a QCoreApplication without a GUI, so it runs where there is no display. The moc
// output is included after it because the class with Q_OBJECT is defined in this source and not in
// a header.
QTEST_GUILESS_MAIN(tst_TrustWills)
#include "tst_trust_wills.moc"

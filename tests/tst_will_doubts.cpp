/*
 * Checks what a will's particulars give rise to before printing: nothing, a question the user may
 * accept, or a refusal, each with its wording. The date and person tests call the doubt functions
 * directly and flatten the answer into one string, which is compared with the start of an expected
 * text. The two print tests send the same kinds of input through PrintRun, with a recording
 * printer and a fake desktop, to see that a doubt stops the printing. The last test lays a
 * sentence out as on screen to see that quoted text cannot reorder it. Apart from the date test,
 * each starts from the sample particulars and changes one box, so no test relies on another having
 * run.
 */
#include "desktop_doubles.h"
#include "print_run.h"
#include "recording_printer.h"
#include "sample_particulars.h"
#include "signing_date.h"
#include "will_documents.h"
#include "will_doubts.h"

#include <QTest>
#include <QTextLayout>

using namespace Qt::StringLiterals;

// QTest carries the values of a data column by their metatype, so both types need one before
// addColumn and QFETCH can use them in the rows below.
Q_DECLARE_METATYPE(Particular)
Q_DECLARE_METATYPE(WillType)

namespace {

/// The day every date row is read on.
const QDate today(2026, 12, 14);

/// Refused or asked, then the first words of the sentence; empty for none.
QString told(const QList<Doubt> &doubts)
{
    // The doubts keep the order they were returned in, so a row that expects two also fixes which
    // comes first. A refusal about the year followed by one about the day reads "refused: ... |
    // refused: ...".
    QStringList words;
    for (const Doubt &doubt : doubts)
        words << (doubt.kind == Doubt::Kind::Refused ? u"refused: "_s : u"asked: "_s) + doubt.words;
    return words.join(u" | "_s);
}

/// Nothing told where nothing is expected, else what is told begins with it.
void checkTold(const QList<Doubt> &doubts, const QString &expected)
{
    // An empty expectation needs its own exact comparison, because every string starts with the
    // empty string and startsWith would pass whatever was told. A failed check here returns only
    // from this helper, so both callers make it their last statement.
    const QString words = told(doubts);
    if (expected.isEmpty())
        QCOMPARE(words, QString());
    else
        QVERIFY2(words.startsWith(expected), qPrintable(words));
}

} // namespace

// QTest finds the rows of a test by the slot's name with _data added, so the two names must change
// together. A test with rows runs once for each of them.
class tst_WillDoubts : public QObject {
    Q_OBJECT

private slots:
    void signingDate_data();
    void signingDate();
    void persons_data();
    void persons();
    void printRefusesBeforeAnythingIsSent_data();
    void printRefusesBeforeAnythingIsSent();
    void printAsksWithNoTheDefault_data();
    void printAsksWithNoTheDefault();
    void typedTextNeverTurnsTheSentence_data();
    void typedTextNeverTurnsTheSentence();
};

// All rows are judged against the fixed day, 14 December 2026. Expected texts may stop early,
// since only the start is compared: a row that ends at "is not a day of the month" leaves the
// advice after it unchecked, while one that runs to the full stop fixes the whole sentence.
void tst_WillDoubts::signingDate_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("expected"); ///< the start of what is told, or nothing

    // clang-format off
    //                                          day                 month          year      told
    QTest::newRow("today")                   << u"Fourteenth"_s   << u"December"_s << u"2026"_s << QString();
    // A later day within the same year raises nothing. Only a day already past or a different year
    // is questioned, as the last rows show.
    QTest::newRow("later this year")         << u"Thirty First"_s << u"December"_s << u"2026"_s << QString();
    QTest::newRow("any case and spacing")    << u"  thirty-FIRST "_s << u" december"_s << u"2026 "_s << QString();
    // The month is judged by itself even while the day is blank, so a misspelling is told without
    // waiting for the other boxes.
    QTest::newRow("a box still empty")       << QString()         << u"Febuary"_s  << u"2026"_s << u"refused: \"Febuary\" is not the name of a month: did you mean February?"_s;
    QTest::newRow("day in figures")          << u"21"_s           << u"December"_s << u"2026"_s << u"refused: The day of the month is in figures, \"21\": write the day in words, as Twenty First."_s;
    QTest::newRow("day in figures with st")  << u"1st"_s          << u"December"_s << u"2026"_s << u"refused: The day of the month is in figures, \"1st\": write the day in words, as First."_s;
    QTest::newRow("not a day")               << u"Thirty Second"_s << u"December"_s << u"2026"_s << u"refused: \"Thirty Second\" is not a day of the month"_s;
    QTest::newRow("misspelt month")          << u"First"_s        << u"Febuary"_s  << u"2027"_s << u"refused: \"Febuary\" is not the name of a month: did you mean February?"_s;
    QTest::newRow("month abbreviated")       << u"First"_s        << u"Sept"_s     << u"2026"_s << u"refused: \"Sept\" is not the name of a month: did you mean September?"_s;
    QTest::newRow("month nothing like one")  << u"First"_s        << u"Zzzzzzzz"_s << u"2026"_s << u"refused: \"Zzzzzzzz\" is not the name of a month: write the month's name in full"_s;
    QTest::newRow("year of two figures")     << u"First"_s        << u"December"_s << u"26"_s   << u"refused: \"26\" is not a year in four figures: write the year as 2026."_s;
    QTest::newRow("year in words")           << u"First"_s        << u"December"_s << u"Twenty Twenty Six"_s << u"refused: \"Twenty Twenty Six\" is not a year in four figures"_s;
    // Day and month are each sound words here, and it is the pair that fails. With the year known,
    // the sentence names all three parts.
    QTest::newRow("thirty first February")   << u"Thirty First"_s << u"February"_s << u"2026"_s << u"refused: There is no Thirty First February 2026: check the day and the month."_s;
    QTest::newRow("29 February, no leap")    << u"Twenty Ninth"_s << u"February"_s << u"2027"_s << u"refused: There is no Twenty Ninth February 2027"_s;
    // The pair to the row above: 2028 is a leap year, so the day exists and the date gets past the
    // refusals. What remains is the question about a year other than 2026.
    QTest::newRow("29 February, leap year")  << u"Twenty Ninth"_s << u"February"_s << u"2028"_s << u"asked: This will is dated 2028. A will carries the day it is signed. Print it with that date?"_s;
    // An unreadable year does not hide an impossible day. April never has 31 days, so the day is
    // refused without a year, and the sentence then leaves the year out. The year's own refusal
    // comes first.
    QTest::newRow("31 April, year unsound")  << u"Thirty First"_s << u"April"_s    << u"20x6"_s << u"refused: \"20x6\" is not a year in four figures: write the year as 2026. | refused: There is no Thirty First April: check the day and the month."_s;
    QTest::newRow("another year")            << u"First"_s        << u"January"_s  << u"2206"_s << u"asked: This will is dated 2206. A will carries the day it is signed. Print it with that date?"_s;
    // This date is both in another year and already past. The question about the year is the one
    // told first, and the wording about a past day is left to dates within the current year, as in
    // the next row.
    QTest::newRow("last year")               << u"First"_s        << u"January"_s  << u"2025"_s << u"asked: This will is dated 2025."_s;
    QTest::newRow("a day gone by")           << u"Thirteenth"_s   << u"December"_s << u"2026"_s << u"asked: This will is dated Thirteenth December 2026, a day already past. A will carries the day it is signed. Print it with that date?"_s;
    // clang-format on
}

// The day to judge by is passed in, so the rows give the same result whenever the test is run.
void tst_WillDoubts::signingDate()
{
    QFETCH(QString, day);
    QFETCH(QString, month);
    QFETCH(QString, year);
    QFETCH(QString, expected);
    checkTold(signingDateDoubts(day, month, year, today), expected);
}

void tst_WillDoubts::persons_data()
{
    QTest::addColumn<WillType>("type");
    QTest::addColumn<Particular>("particular");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    using P = Particular;
    const QString needsAPerson
        = u"not a person. This will needs a person there: if there is no one to name, this will "
          u"does not fit; choose another will or see a lawyer."_s;
    // Words that stand for no one, in any case and with any punctuation,
    // and what has too few letters to be anyone's name.
    for (const QString &placeholder : {u"none"_s,       u"None."_s,
                                       u"N/A"_s,        u" n / a "_s,
                                       u"n.a."_s,       u"nil"_s,
                                       u"nobody"_s,     u"No  One"_s,
                                       u"Same"_s,       u"Same as above"_s,
                                       u"see above!"_s, u"to be decided"_s,
                                       u"TBD"_s,        u"T.B.D."_s,
                                       u"unknown"_s,    u"xxx"_s,
                                       u"X"_s,          u"J."_s,
                                       u"-"_s,          u"?"_s,
                                       u"---"_s,        u"12"_s}) {
        // The sentence quotes the text with its spaces tidied but its case and punctuation kept: "
        // n / a " is quoted as "n / a" and "None." keeps its full stop. Hence simplified() and
        // nothing more. "J." has one letter and "12" has none, so both are refused without being
        // placeholder words.
        QTest::addRow("alternate executor \"%s\"", qPrintable(placeholder))
            << WillType::HusbandChildren << P::AlternateExecutor << placeholder
            << u"refused: The name of the alternate executor is \"%1\", "_s.arg(
                   placeholder.simplified())
                + needsAPerson;
    }
    // Another will helps only where another will leaves the box out.
    QTest::newRow("the testator none")
        << WillType::WifeSimple << P::TestatorName << u"none"_s
        << u"refused: The name of the person the will is for is \"none\", not a person. Type "
           u"the full name of the person the will is for."_s;
    // The label follows the will's type as well as the box: FirstNominee is "the executor" in a
    // single person's will, "his wife" in a husband's and "her husband" in a wife's.
    QTest::newRow("a single person's executor none")
        << WillType::SingleParents << P::FirstNominee << u"N/A"_s
        << u"refused: The name of the executor is \"N/A\", not a person. This will needs a "
           u"person there: if there is no one to name, see a lawyer."_s;
    QTest::newRow("a single person's alternate none")
        << WillType::SingleSiblings << P::AlternateExecutor << u"nil"_s
        << u"refused: The name of the alternate executor is \"nil\", not a person. This will "
           u"needs a person there: if there is no one to name, see a lawyer."_s;
    QTest::newRow("a married person's spouse none")
        << WillType::HusbandSimple << P::FirstNominee << u"none"_s
        << u"refused: The name of his wife is \"none\", "_s + needsAPerson;
    QTest::newRow("guardian none")
        << WillType::WifeChildren << P::GuardianName << u"None"_s
        << u"refused: The name of the guardian is \"None\", "_s + needsAPerson;
    // Text spoilt on its way into the box.
    QTest::newRow("letters lost in a conversion")
        << WillType::WifeSiblings << P::AlternateExecutor << u"John \uFFFD\uFFFD\uFFFD Smith"_s
        << u"refused: The name of the alternate executor holds the sign \uFFFD where letters "
           u"were lost when the name was copied or converted: type the name again as it is "
           u"written."_s;
    // The first "e" carries U+0301 to U+0304, four marks, one over the limit. The row with three
    // marks further down holds the other side of that limit, and must pass.
    QTest::newRow("a letter carrying four marks")
        << WillType::WifeSiblings << P::TestatorName << u"Ze\u0301\u0302\u0303\u0304ev Lund"_s
        << u"refused: The name of the person the will is for holds a letter carrying more than "
           u"three accents or marks, which no one could read on paper: type the name again as "
           u"it is written."_s;
    // Real names: any script, inside the basic plane or beyond it.
    const std::pair<const char *, QString> names[] = {
        {"Gothic, beyond the basic plane",
         u"\U00010330\U00010339\U0001033D\U00010343 \U0001033C\U00010330\U0001033D\U0001033D"
         u"\U00010330"_s},
        {"Devanagari with its vowel signs",
         u"\u0915\u094D\u0937\u093F\u0924\u093F\u091C \u0936\u0930\u094D\u092E\u093E"_s},
        {"Vietnamese, two marks on a letter", u"Nguye\u0302\u0303n Va\u0306n An"_s},
        {"three marks on a letter", u"Ze\u0301\u0302\u0303ev Lund"_s},
        {"Chinese, three letters", u"\u738B\u5C0F\u660E"_s},
        {"a surname holding none", u"Nonie Noone"_s},
        {"a surname holding same", u"Anne Same"_s},
        {"two short words", u"Li Na"_s},
        {"initials and a surname", u"J. R. Ng"_s},
    };
    // None of these may raise a doubt. "Same" alone is refused above but "Anne Same" passes, so a
    // placeholder counts only as the whole text, not as one word of a name. Each Gothic letter
    // takes two QChar units, and three Chinese letters are already enough for a full name.
    for (const auto &[row, name] : names)
        QTest::newRow(row) << WillType::HusbandChildren << P::GuardianName << name << QString();
    // A name of two letters may be real: asked about, never refused.
    for (const QString &shortName : {u"Na"_s, u"Wu"_s, u"Ng."_s, u"\u738B\u4F1F"_s})
        QTest::addRow("two letters \"%s\"", qPrintable(shortName))
            << WillType::HusbandChildren << P::GuardianName << shortName
            << u"asked: The name of the guardian is \"%1\", only two letters. A will names each "
               u"person by the full name. Print it with that name?"_s.arg(shortName);
    // The same "none" is refused in a will that prints a guardian. Here the box is not part of the
    // will, so what it holds must not stop the printing.
    QTest::newRow("guardian not printed in this will")
        << WillType::HusbandSimple << P::GuardianName << u"none"_s << QString();
    // Names are compared without regard to case or extra spaces, so this text equals the
    // testator's name in the sample particulars. The rows below that repeat a name depend on the
    // names in that sample in the same way.
    QTest::newRow("the testator as his own wife")
        << WillType::HusbandSimple << P::FirstNominee << u"  john albert SMITH"_s
        << u"refused: The name of his wife is the name of the person the will is for: name "
           u"another person there."_s;
    QTest::newRow("the testator as guardian")
        << WillType::WifeChildren << P::GuardianName << u"John Albert Smith"_s
        << u"refused: The name of the guardian is the name of the person the will is for"_s;
    QTest::newRow("executor and alternate the same")
        << WillType::SingleParents << P::AlternateExecutor << u"Mary  Anne Smith"_s
        << u"refused: The alternate executor is the same person as the executor: the alternate "
           u"acts only if the first cannot, so name another person."_s;
    QTest::newRow("wife and alternate the same")
        << WillType::HusbandSiblings << P::AlternateExecutor << u"Mary Anne Smith"_s
        << u"refused: The alternate executor is the same person as his wife"_s;
    // The guardian acts only once the spouse has not survived: naming the
    // spouse appoints no one.
    QTest::newRow("husband as the guardian of his children")
        << WillType::WifeChildren << P::GuardianName << u"mary anne  smith"_s
        << u"refused: The guardian is the same person as her husband: the guardian is appointed "
           u"only if her husband does not survive the person the will is for, so name another "
           u"person."_s;
    QTest::newRow("wife as the guardian of her children")
        << WillType::HusbandChildren << P::GuardianName << u"Mary Anne Smith"_s
        << u"refused: The guardian is the same person as his wife"_s;
    // The row tests what its name says only while the sample's alternate executor bears this name.
    // If the sample changes, this text must change with it, or the row passes as an ordinary name.
    QTest::newRow("guardian and alternate may be one person")
        << WillType::HusbandChildren << P::GuardianName << u"Peter James Brown"_s << QString();
}

// One box of the sample is overwritten and the whole will is then examined, not just that box.
// Rows that expect nothing therefore also need the sample's other particulars, its signing date
// included, to raise no doubt on the current date.
void tst_WillDoubts::persons()
{
    QFETCH(WillType, type);
    QFETCH(Particular, particular);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    WillParticulars particulars = sampleParticulars();
    particulars.write(particular, text);
    checkTold(willDoubts(willDocument(type), particulars, QDate::currentDate()), expected);
}

// These messages are compared whole, and carry no "refused: " in front, since that word is added
// only by told(). The blank month has a sentence of its own that asks for the box to be filled in.
void tst_WillDoubts::printRefusesBeforeAnythingIsSent_data()
{
    QTest::addColumn<Particular>("particular");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("no such day")
        << Particular::SigningDay << u"Thirty Second"_s
        << u"\"Thirty Second\" is not a day of the month: write the day in words, as First or "
           u"Twenty First."_s;
    QTest::newRow("a blank month")
        << Particular::SigningMonth << QString()
        << u"The will cannot be printed with a blank: fill in the month, then print again."_s;
    QTest::newRow("a misspelt month")
        << Particular::SigningMonth << u"Febuary"_s
        << u"\"Febuary\" is not the name of a month: did you mean February?"_s;
    QTest::newRow("a placeholder for the alternate")
        << Particular::AlternateExecutor << u"n/a"_s
        << u"The name of the alternate executor is \"n/a\", not a person. This will needs a "
           u"person there: if there is no one to name, this will does not fit; choose another "
           u"will or see a lawyer."_s;
}

// The recording printer must have no operations at all, not merely no finished document: a refusal
// that came after the job was opened would leave some behind. The user must see exactly one
// message, with the refusal title and an OK button.
void tst_WillDoubts::printRefusesBeforeAnythingIsSent()
{
    QFETCH(Particular, particular);
    QFETCH(QString, text);
    QFETCH(QString, message);
    WillParticulars particulars = sampleParticulars();
    particulars.write(particular, text);
    FakeDesktop desktop;
    RecordingPrinter printer;
    FixedReferenceFont font;

    const PrintOutcome outcome = PrintRun(printer, desktop.pointer, desktop.messages, font)
                                     .print(willDocument(WillType::HusbandChildren), particulars);

    QCOMPARE(outcome, PrintOutcome::Refused);
    QVERIFY2(printer.operations.isEmpty(), qPrintable(printer.operations.join(u'|')));
    QCOMPARE(desktop.messages.shown.size(), 1);
    QCOMPARE(desktop.messages.shown.first().prompt, message);
    QCOMPARE(desktop.messages.shown.first().title, PrintRun::refusalTitle.toString());
    QCOMPARE(desktop.messages.shown.first().style, MessageStyle::OkExclamation);
    // AND the box the refusal names is where the user goes on typing
    std::optional<Particular> toMend;
    // vet is given the same message recorder as the print run, so the checks on the number and
    // content of messages have to stand before this call. toMend starts empty and must come back
    // holding the box that was overwritten.
    QCOMPARE(PrintRun::vet(willDocument(WillType::HusbandChildren), particulars, desktop.messages,
                           &toMend),
             PrintOutcome::Refused);
    QCOMPARE(toMend, std::optional(particular));
}

// A No is reported as PrintOutcome::Refused, the same outcome as a refusal by the program, so
// callers cannot tell the two apart by the outcome alone.
void tst_WillDoubts::printAsksWithNoTheDefault_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("printed");
    QTest::newRow("No") << MessageAnswer::No << false;
    QTest::newRow("Yes") << MessageAnswer::Yes << true;
}

void tst_WillDoubts::printAsksWithNoTheDefault()
{
    QFETCH(int, answer);
    QFETCH(bool, printed);
    // GIVEN a sound date in another year than this one
    WillParticulars particulars = sampleParticulars();
    // PrintRun is given no date, so the year is worked out from the clock: a run in 2026 writes
    // 2027. A fixed year would one day be the current one and raise no question.
    particulars.write(Particular::SigningYear, QString::number(QDate::currentDate().year() + 1));
    FakeDesktop desktop;
    desktop.messages.answers = {answer};
    RecordingPrinter printer;
    FixedReferenceFont font;

    const PrintOutcome outcome = PrintRun(printer, desktop.pointer, desktop.messages, font)
                                     .print(willDocument(WillType::WifeSimple), particulars);

    // THEN Print asks first, No the default, and prints only after Yes
    QCOMPARE(desktop.messages.shown.size(), 1);
    QCOMPARE(desktop.messages.shown.first().style, MessageStyle::YesNoQuestionNoDefault);
    // Only the end of the prompt is compared, because its beginning names the year, which changes
    // with the day of the run.
    QVERIFY(desktop.messages.shown.first().prompt.endsWith(
        u"A will carries the day it is signed. Print it with that date?"_s));
    QCOMPARE(outcome, printed ? PrintOutcome::Printed : PrintOutcome::Refused);
    QCOMPARE(printer.documentsEnded, printed ? 1 : 0);
    if (!printed)
        QVERIFY(printer.operations.isEmpty());
    // AND a No leaves the user in the year the question was about
    std::optional<Particular> toMend = Particular::TestatorName;
    // vet puts the question a second time, so it gets an answer of its own. toMend is set
    // beforehand to a box that has nothing to do with the question: after Yes it must have been
    // cleared, and after No replaced by the year, so a vet that left it untouched fails in both
    // rows.
    desktop.messages.answers = {answer};
    PrintRun::vet(willDocument(WillType::WifeSimple), particulars, desktop.messages, &toMend);
    QCOMPARE(toMend, printed ? std::nullopt : std::optional(Particular::SigningYear));
}

// Each text must also raise a doubt that quotes it, or the test finds no quotation and fails. So
// "none" behind an invisible override must still be recognised as a placeholder, and "Wu" followed
// by one must still be doubted.
void tst_WillDoubts::typedTextNeverTurnsTheSentence_data()
{
    QTest::addColumn<Particular>("particular");
    QTest::addColumn<QString>("text");
    // Direction controls typed and never closed, right-to-left letters and
    // stray closers, in each box whose text a sentence quotes.
    QTest::newRow("day ending in an override") << Particular::SigningDay << u"Fo\u202E"_s;
    QTest::newRow("day starting with an override") << Particular::SigningDay << u"\u202Efo"_s;
    QTest::newRow("month ending in an embedding")
        << Particular::SigningMonth << u"Decembre\u202B"_s;
    QTest::newRow("year with an isolate left open") << Particular::SigningYear << u"2O26\u2067"_s;
    QTest::newRow("placeholder behind an override")
        << Particular::AlternateExecutor << u"\u202Enone"_s;
    QTest::newRow("two letters and an override") << Particular::GuardianName << u"Wu\u202E"_s;
    QTest::newRow("a Hebrew letter and a stray closer")
        << Particular::GuardianName << u"\u05D3\u2069"_s;
}

// Direction controls change where characters are drawn, not their order in the string, so
// comparing strings would show nothing. The test lays the sentence out and reads the horizontal
// position of each character instead.
void tst_WillDoubts::typedTextNeverTurnsTheSentence()
{
    QFETCH(Particular, particular);
    QFETCH(QString, text);
    WillParticulars particulars = sampleParticulars();
    particulars.write(particular, text);
    QString words;
    for (const Doubt &doubt :
         willDoubts(willDocument(WillType::HusbandChildren), particulars, today)) {
        // Other boxes of the sample may raise doubts of their own against the fixed day, so only a
        // sentence about the box under test is kept. If there is none, words stays empty and the
        // search for quotation marks below fails the test.
        if (doubt.particular == particular)
            words = doubt.words;
    }

    // The sentence as the screen lays it out: outside the quotation, each
    // of the program's own characters stands to the right of the one before,
    // and the quotation is set apart from them.
    const qsizetype open = words.indexOf(u'"');
    const qsizetype close = words.lastIndexOf(u'"');
    QVERIFY2(open >= 0 && close > open, qPrintable(words));
    QTextLayout layout(words);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // The width is far more than a sentence needs, which keeps all of it on one line. Positions on
    // different lines could not be compared.
    line.setLineWidth(100000);
    layout.endLayout();
    // Compares the left edges of neighbouring characters from "from" up to, but not including,
    // "to". With from 0 and to 4 it checks 0 before 1, 1 before 2 and 2 before 3. Equal positions
    // fail as well, so the ranges must leave out the invisible isolate characters, which stand
    // inside the quotation marks.
    const auto readsOnward = [&](qsizetype from, qsizetype to) {
        for (qsizetype at = from; at + 1 < to; ++at) {
            if (line.cursorToX(int(at)) >= line.cursorToX(int(at + 1)))
                return false;
        }
        return true;
    };
    QVERIFY2(readsOnward(0, open), qPrintable(words));
    // The part after the quotation is where an unclosed override or embedding would show, since
    // its effect would otherwise run on to the end of the sentence.
    QVERIFY2(readsOnward(close + 1, words.size()), qPrintable(words));
    // U+2068 opens an isolate whose direction follows its own first strong letter, and U+2069
    // closes it. They must be the first and last characters within the quotation marks, so that
    // the marks themselves keep the direction of the sentence.
    QCOMPARE(words.at(open + 1), QChar(0x2068));
    QCOMPARE(words.at(close - 1), QChar(0x2069));
}

QTEST_MAIN(tst_WillDoubts)
#include "tst_will_doubts.moc"

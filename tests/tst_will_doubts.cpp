#include "desktop_doubles.h"
#include "print_run.h"
#include "recording_printer.h"
#include "sample_particulars.h"
#include "signing_date.h"
#include "will_documents.h"
#include "will_doubts.h"

#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(Particular)
Q_DECLARE_METATYPE(WillType)

namespace {

/// The day every date row is read on.
const QDate today(2026, 12, 14);

/// Refused or asked, then the first words of the sentence; empty for none.
QString told(const QList<Doubt> &doubts)
{
    QStringList words;
    for (const Doubt &doubt : doubts)
        words << (doubt.kind == Doubt::Kind::Refused ? u"refused: "_s : u"asked: "_s)
                + doubt.words;
    return words.join(u" | "_s);
}

/// Nothing told where nothing is expected, else what is told begins with it.
void checkTold(const QList<Doubt> &doubts, const QString &expected)
{
    const QString words = told(doubts);
    if (expected.isEmpty())
        QCOMPARE(words, QString());
    else
        QVERIFY2(words.startsWith(expected), qPrintable(words));
}

} // namespace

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
};

void tst_WillDoubts::signingDate_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("expected"); ///< the start of what is told, or nothing

    // clang-format off
    //                                          day                 month          year      told
    QTest::newRow("today")                   << u"Fourteenth"_s   << u"December"_s << u"2026"_s << QString();
    QTest::newRow("later this year")         << u"Thirty First"_s << u"December"_s << u"2026"_s << QString();
    QTest::newRow("any case and spacing")    << u"  thirty-FIRST "_s << u" december"_s << u"2026 "_s << QString();
    QTest::newRow("a box still empty")       << QString()         << u"Febuary"_s  << u"2026"_s << u"refused: \"Febuary\" is not the name of a month: did you mean February?"_s;
    QTest::newRow("day in figures")          << u"21"_s           << u"December"_s << u"2026"_s << u"refused: The day of the month is in figures, \"21\": write the day in words, as Twenty First."_s;
    QTest::newRow("day in figures with st")  << u"1st"_s          << u"December"_s << u"2026"_s << u"refused: The day of the month is in figures, \"1st\": write the day in words, as First."_s;
    QTest::newRow("not a day")               << u"Thirty Second"_s << u"December"_s << u"2026"_s << u"refused: \"Thirty Second\" is not a day of the month"_s;
    QTest::newRow("misspelt month")          << u"First"_s        << u"Febuary"_s  << u"2027"_s << u"refused: \"Febuary\" is not the name of a month: did you mean February?"_s;
    QTest::newRow("month abbreviated")       << u"First"_s        << u"Sept"_s     << u"2026"_s << u"refused: \"Sept\" is not the name of a month: did you mean September?"_s;
    QTest::newRow("month nothing like one")  << u"First"_s        << u"Zzzzzzzz"_s << u"2026"_s << u"refused: \"Zzzzzzzz\" is not the name of a month: write the month's name in full"_s;
    QTest::newRow("year of two figures")     << u"First"_s        << u"December"_s << u"26"_s   << u"refused: \"26\" is not a year in four figures: write the year as 2026."_s;
    QTest::newRow("year in words")           << u"First"_s        << u"December"_s << u"Twenty Twenty Six"_s << u"refused: \"Twenty Twenty Six\" is not a year in four figures"_s;
    QTest::newRow("thirty first February")   << u"Thirty First"_s << u"February"_s << u"2026"_s << u"refused: There is no Thirty First February 2026: check the day and the month."_s;
    QTest::newRow("29 February, no leap")    << u"Twenty Ninth"_s << u"February"_s << u"2027"_s << u"refused: There is no Twenty Ninth February 2027"_s;
    QTest::newRow("29 February, leap year")  << u"Twenty Ninth"_s << u"February"_s << u"2028"_s << u"asked: This will is dated 2028. A will carries the day it is signed. Print it with that date?"_s;
    QTest::newRow("31 April, year unsound")  << u"Thirty First"_s << u"April"_s    << u"20x6"_s << u"refused: \"20x6\" is not a year in four figures: write the year as 2026. | refused: There is no Thirty First April: check the day and the month."_s;
    QTest::newRow("another year")            << u"First"_s        << u"January"_s  << u"2206"_s << u"asked: This will is dated 2206. A will carries the day it is signed. Print it with that date?"_s;
    QTest::newRow("last year")               << u"First"_s        << u"January"_s  << u"2025"_s << u"asked: This will is dated 2025."_s;
    QTest::newRow("a day gone by")           << u"Thirteenth"_s   << u"December"_s << u"2026"_s << u"asked: This will is dated Thirteenth December 2026, a day already past. A will carries the day it is signed. Print it with that date?"_s;
    // clang-format on
}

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
    for (const QString &placeholder : {u"none"_s, u"N/A"_s, u"nobody"_s, u"No  One"_s, u"-"_s,
                                       u"?"_s, u"TBD"_s, u"unknown"_s, u"Same"_s, u"xxx"_s,
                                       u" n / a "_s, u"---"_s}) {
        QTest::addRow("alternate executor \"%s\"", qPrintable(placeholder))
            << WillType::HusbandChildren << P::AlternateExecutor << placeholder
            << u"refused: The name of the alternate executor is \"%1\", "_s.arg(
                   placeholder.simplified())
                + needsAPerson;
    }
    QTest::newRow("guardian none") << WillType::WifeChildren << P::GuardianName << u"None"_s
                                   << u"refused: The name of the guardian is \"None\", "_s
            + needsAPerson;
    QTest::newRow("a name holding none is a name")
        << WillType::HusbandChildren << P::GuardianName << u"Nonie Noone"_s << QString();
    QTest::newRow("guardian not printed in this will")
        << WillType::HusbandSimple << P::GuardianName << u"none"_s << QString();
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
    QTest::newRow("guardian and alternate may be one person")
        << WillType::HusbandChildren << P::GuardianName << u"Peter James Brown"_s << QString();
}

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

void tst_WillDoubts::printRefusesBeforeAnythingIsSent_data()
{
    QTest::addColumn<Particular>("particular");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("no such day")
        << Particular::SigningDay << u"Thirty Second"_s
        << u"\"Thirty Second\" is not a day of the month: write the day in words, as First or "
           u"Twenty First."_s;
    QTest::newRow("a misspelt month")
        << Particular::SigningMonth << u"Febuary"_s
        << u"\"Febuary\" is not the name of a month: did you mean February?"_s;
    QTest::newRow("a placeholder for the alternate")
        << Particular::AlternateExecutor << u"n/a"_s
        << u"The name of the alternate executor is \"n/a\", not a person. This will needs a "
           u"person there: if there is no one to name, this will does not fit; choose another "
           u"will or see a lawyer."_s;
}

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
}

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
    QVERIFY(desktop.messages.shown.first().prompt.endsWith(
        u"A will carries the day it is signed. Print it with that date?"_s));
    QCOMPARE(outcome, printed ? PrintOutcome::Printed : PrintOutcome::Refused);
    QCOMPARE(printer.documentsEnded, printed ? 1 : 0);
    if (!printed)
        QVERIFY(printer.operations.isEmpty());
}

QTEST_GUILESS_MAIN(tst_WillDoubts)
#include "tst_will_doubts.moc"

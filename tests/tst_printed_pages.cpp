#include "desktop_doubles.h"
#include "print_run.h"
#include "printed_pages_check.h"
#include "qt_printer_port.h"
#include "recording_printer.h"
#include "sample_particulars.h"
#include "will_documents.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(WillType)
Q_DECLARE_METATYPE(Particular)

namespace {

// The widest printer margins met on real printers; narrower ones leave more room.
constexpr double printerMargin = 18;

QPageLayout paper(QPageSize::PageSizeId size)
{
    return {QPageSize(size), QPageLayout::Portrait,
            QMarginsF(printerMargin, printerMargin, printerMargin, printerMargin)};
}

} // namespace

class tst_PrintedPages : public QObject {
    Q_OBJECT

private slots:
    void willOnPaper_data();
    void willOnPaper();
    void aFullPageIsTightenedToFitLetter();
    void longParticularOnPaper_data();
    void longParticularOnPaper();
    void aMegabyteNameIsRefusedQuickly();
    void paintedText_data();
    void paintedText();
    void bodyFaceIsFixedPitch_data();
    void bodyFaceIsFixedPitch();
    void noFixedPitchFaceRefusesTheWill();

private:
    QTemporaryDir m_dir;
};

void tst_PrintedPages::willOnPaper_data()
{
    QTest::addColumn<WillType>("type");
    QTest::addColumn<QPageSize::PageSizeId>("size");
    for (const WillType type : allWillTypes) {
        QTest::addRow("%s on A4", willTypeName(type)) << type << QPageSize::A4;
        QTest::addRow("%s on Letter", willTypeName(type)) << type << QPageSize::Letter;
    }
}

void tst_PrintedPages::willOnPaper()
{
    QFETCH(WillType, type);
    QFETCH(QPageSize::PageSizeId, size);
    const QString file = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + u".pdf"_s);
    QtPrinterPort port = QtPrinterPort::forPdf(file, paper(size));
    FakeDesktop desktop;
    FixedReferenceFont font;
    const WillParticulars particulars = sampleParticulars();

    PrintRun(port, desktop.pointer, desktop.messages, font).print(willDocument(type), particulars);

    QVERIFY(desktop.messages.shown.isEmpty());
    QString error;
    const QList<PdfPage> pages = readPdf(file, &error);
    QVERIFY2(!pages.isEmpty(), qPrintable(error));
    QCOMPARE(QSizeF(pages.first().width, pages.first().height),
             QPageSize(size).size(QPageSize::Point));
    checkPrintedPages(pages, compose(willDocument(type), particulars), printerMargin);
}

void tst_PrintedPages::aFullPageIsTightenedToFitLetter()
{
    // GIVEN 57 lines of the body face, which at their natural spacing need
    // more than the 756 points Letter leaves inside 18-point margins
    const QString file = m_dir.filePath(u"full-page.pdf"_s);
    QtPrinterPort port = QtPrinterPort::forPdf(file, paper(QPageSize::Letter));
    port.setFontName(u"Courier New"_s);
    port.setFontSize(12);
    for (int line = 1; line <= 57; ++line)
        port.printLine(u"line %1"_s.arg(line));
    port.endDocument();

    const QList<PdfPage> pages = readPdf(file);
    QCOMPARE(pages.size(), 1);
    const QList<PdfLine> &lines = pages.first().lines;
    QCOMPARE(lines.size(), 57);
    QCOMPARE(lines.last().text, u"line 57"_s);
    QVERIFY(lines.last().bottom <= 792 - printerMargin);
    const double pitch = (lines.last().baseline - lines.first().baseline) / 56;
    QVERIFY2(pitch < QFontMetricsF(QtPrinterPort::paintingFont(u"Courier New"_s, 12, false, false))
                         .lineSpacing(),
             "the spacing was not tightened");
    for (qsizetype i = 1; i < lines.size(); ++i)
        QVERIFY(qAbs(lines.at(i).baseline - lines.at(i - 1).baseline - pitch) < 0.05);
    QCOMPARE(lines.first().size, 12.0); // never a smaller font
}

void tst_PrintedPages::longParticularOnPaper_data()
{
    QTest::addColumn<QPageSize::PageSizeId>("size");
    QTest::addColumn<Particular>("particular");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("fit"); ///< characters of it that fit when condensed, or 0 if all do

    // Inside 18-point margins A4 has room for 77.6 characters of the 12-point
    // face, Letter for a hair under 80. A name starts in column 31 and a month in column 15
    // (its line goes on with ", A.D. 1996."); condensed to the narrowest, a
    // name keeps 79 characters on A4 and 83 on Letter, a month 94 and 97.
    QTest::newRow("name that fits on A4") << QPageSize::A4 << Particular::TestatorName << 47 << 0;
    QTest::newRow("name that fits on Letter")
        << QPageSize::Letter << Particular::TestatorName << 49 << 0;
    QTest::newRow("executor of 77 condensed on A4")
        << QPageSize::A4 << Particular::FirstNominee << 77 << 0;
    QTest::newRow("testator of 83 condensed on Letter")
        << QPageSize::Letter << Particular::TestatorName << 83 << 0;
    QTest::newRow("name of 48 condensed on A4")
        << QPageSize::A4 << Particular::TestatorName << 48 << 0;
    QTest::newRow("name of 80 too long for A4")
        << QPageSize::A4 << Particular::TestatorName << 80 << 79;
    QTest::newRow("name of 112 too long for Letter")
        << QPageSize::Letter << Particular::TestatorName << 112 << 83;
    QTest::newRow("month that fits on Letter")
        << QPageSize::Letter << Particular::SigningMonth << 53 << 0;
    QTest::newRow("month a hair too wide for Letter, condensed")
        << QPageSize::Letter << Particular::SigningMonth << 54 << 0;
    QTest::newRow("month of 90 condensed on A4")
        << QPageSize::A4 << Particular::SigningMonth << 90 << 0;
    QTest::newRow("month of 97 condensed on Letter")
        << QPageSize::Letter << Particular::SigningMonth << 97 << 0;
    QTest::newRow("month of 95 too long for A4")
        << QPageSize::A4 << Particular::SigningMonth << 95 << 94;
    QTest::newRow("month of 120 too long for Letter")
        << QPageSize::Letter << Particular::SigningMonth << 120 << 97;
}

void tst_PrintedPages::longParticularOnPaper()
{
    QFETCH(QPageSize::PageSizeId, size);
    QFETCH(Particular, particular);
    QFETCH(int, length);
    QFETCH(int, fit);
    // GIVEN one particular as long as the row says, of letters of every width
    QString text;
    while (text.size() < length)
        text += u"Wilhelmina M. Ijsselmonde "_s;
    text.truncate(length);
    text.back() = u'z';
    WillParticulars particulars = sampleParticulars();
    particulars.write(particular, text);
    const QString file = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + u".pdf"_s);
    QFile::remove(file);
    QtPrinterPort port = QtPrinterPort::forPdf(file, paper(size));
    FakeDesktop desktop;
    FixedReferenceFont font;

    // How the paper takes a long text, whatever Print makes of its meaning.
    PrintRun(port, desktop.pointer, desktop.messages, font)
        .printVetted(willDocument(WillType::HusbandSimple), particulars);

    if (fit == 0) {
        // THEN every character is on the paper, condensed only if it must be
        QVERIFY2(desktop.messages.shown.isEmpty(),
                 qPrintable(desktop.messages.shown.value(0).prompt));
        QString error;
        const QList<PdfPage> pages = readPdf(file, &error);
        QVERIFY2(!pages.isEmpty(), qPrintable(error));
        checkPrintedPages(pages, compose(willDocument(WillType::HusbandSimple), particulars),
                          printerMargin);
        return;
    }
    // THEN the user is told which box is too long and by how much, and
    // nothing was printed
    QCOMPARE(desktop.messages.shown.size(), 1);
    // A name is shortened only as the person's papers write it.
    const QString what = particular == Particular::SigningMonth
        ? u"The month"_s
        : u"The name of the person the will is for"_s;
    const QString shorten = particular == Particular::SigningMonth
        ? u"Shorten it and print again."_s
        : u"Shorten it, keeping the name exactly as it is written on the person's passport or "
          u"other identity papers, and print again."_s;
    QCOMPARE(desktop.messages.shown.first().prompt,
             u"%1 is too long to print on this paper: %2 characters, at most %3 fit. %4"_s.arg(what)
                 .arg(length)
                 .arg(fit)
                 .arg(shorten));
    QVERIFY(!QFile::exists(file));
    // AND the next printing, with the particular shortened to what fits, prints
    particulars.write(particular, text.left(fit));
    desktop.messages.shown.clear();
    PrintRun(port, desktop.pointer, desktop.messages, font)
        .printVetted(willDocument(WillType::HusbandSimple), particulars);
    QVERIFY(desktop.messages.shown.isEmpty());
    checkPrintedPages(readPdf(file), compose(willDocument(WillType::HusbandSimple), particulars),
                      printerMargin);
}

void tst_PrintedPages::aMegabyteNameIsRefusedQuickly()
{
    // A pasted megabyte is measured only as far as can reach the paper, and
    // refused for what fits of it there.
    QtPrinterPort port
        = QtPrinterPort::forPdf(m_dir.filePath(u"megabyte.pdf"_s), paper(QPageSize::A4));
    port.setFontName(u"Courier New"_s);
    port.setFontSize(12);
    port.setBold(true);
    try {
        port.printLine(QString(30, u' ') + QString(1 << 20, u'M'));
        QFAIL("a megabyte was taken for a line");
    } catch (const LineTooLong &tooLong) {
        QCOMPARE(tooLong.charactersThatFit(), 30 + 79);
    }
}

void tst_PrintedPages::paintedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("painted");
    QTest::newRow("a name typed with Enter") << u"Anna\r\nMaria Smith"_s << u"Anna  Maria Smith"_s;
    QTest::newRow("line feed") << u"Anna\nMaria"_s << u"Anna Maria"_s;
    QTest::newRow("tab") << u"Anna\tMaria"_s << u"Anna Maria"_s;
    QTest::newRow("other control characters") << u"a\u0001b\u007fc\u0085d"_s << u"a b c d"_s;
    QTest::newRow("line and paragraph separators") << u"a\u2028b\u2029c"_s << u"a b c"_s;
    QTest::newRow("printable text unchanged")
        << u"Zoë Ωμέγα 王 \U0001F600"_s << u"Zoë Ωμέγα 王 \U0001F600"_s;
}

void tst_PrintedPages::paintedText()
{
    QFETCH(QString, text);
    QFETCH(QString, painted);
    QCOMPARE(QtPrinterPort::paintedText(text), painted);
}

void tst_PrintedPages::bodyFaceIsFixedPitch_data()
{
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("bold");
    // Faces a will may ask for, each resolving to whatever the desktop's
    // fontconfig makes of it: the test must hold whichever that is.
    QTest::newRow("the reference face") << u"Courier New"_s << false;
    QTest::newRow("the reference face in bold") << u"Courier New"_s << true;
    QTest::newRow("a face that does not exist") << u"No Such Face At All"_s << false;
    QTest::newRow("a serif face") << u"Times New Roman"_s << false;
    QTest::newRow("a sans-serif face in bold") << u"Liberation Sans"_s << true;
    QTest::newRow("the desktop's monospace alias") << u"monospace"_s << false;
}

void tst_PrintedPages::bodyFaceIsFixedPitch()
{
    QFETCH(QString, asked);
    QFETCH(bool, bold);
    const QFont font = QtPrinterPort::paintingFont(asked, 12, bold, false);
    // Measured here, not taken from the font's own claim to a fixed pitch.
    const QFontMetricsF metrics(font);
    const double cell = metrics.horizontalAdvance(u'M');
    QVERIFY(cell > 0);
    for (char16_t c = 0x20; c < 0x7f; ++c) {
        QVERIFY2(qAbs(metrics.horizontalAdvance(QChar(c)) - cell) < cell * 1e-3,
                 qPrintable(u"%1 in %2: '%3'"_s.arg(asked, QFontInfo(font).family(), QChar(c))));
    }
}

void tst_PrintedPages::noFixedPitchFaceRefusesTheWill()
{
    // GIVEN a will that asks for a proportional face, on a computer where
    // none of the faces it may fall back on keeps its columns even
    struct SerifReference final : public ReferenceFontSource {
        QString referenceFontName() const override { return u"Times New Roman"_s; }
        double referenceFontSize() const override { return 12; }
    } serif;
    const QStringList proportional{u"Liberation Sans"_s, u"No Such Face At All"_s};
    QVERIFY(!QtPrinterPort::fixedPitchFamily(u"Times New Roman"_s, proportional));
    FakeDesktop desktop;
    QtPrinterPort port = QtPrinterPort::forPage(paper(QPageSize::A4));
    port.setFixedPitchFaces(proportional);

    const PrintOutcome outcome = PrintRun(port, desktop.pointer, desktop.messages, serif)
                                     .print(willDocument(WillType::HusbandSimple),
                                            sampleParticulars());

    // THEN nothing is painted for the printer and the user is told why
    QCOMPARE(outcome, PrintOutcome::Refused);
    QVERIFY(port.takeDocument().isEmpty());
    QCOMPARE(desktop.messages.shown.size(), 1);
    QCOMPARE(desktop.messages.shown.first().title, PrintRun::refusalTitle.toString());
    QCOMPARE(desktop.messages.shown.first().prompt, NoFixedPitchFace().message());

    // AND a view of the same will lays it out, saying it cannot keep columns
    QtPrinterPort view = QtPrinterPort::forView(paper(QPageSize::A4));
    view.setFixedPitchFaces(proportional);
    PrintRun(view, desktop.pointer, desktop.messages, serif)
        .lay(willDocument(WillType::HusbandSimple), sampleParticulars());
    const PaperLayout layout = view.takeLayout();
    QCOMPARE(layout.pages.size(), 1);
    QVERIFY(!layout.fixedPitch);
}

QTEST_MAIN(tst_PrintedPages)
#include "tst_printed_pages.moc"

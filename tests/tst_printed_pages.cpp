#include "desktop_doubles.h"
#include "print_run.h"
#include "printed_pages_check.h"
#include "qt_printer_port.h"
#include "recording_printer.h"
#include "sample_particulars.h"
#include "will_documents.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(WillType)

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
    void paintedText_data();
    void paintedText();
    void bodyFaceIsFixedPitch();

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

void tst_PrintedPages::bodyFaceIsFixedPitch()
{
    for (const QString &family :
         {u"Courier New"_s, u"No Such Face At All"_s, u"Times New Roman"_s}) {
        const QFont font = QtPrinterPort::paintingFont(family, 12, false, false);
        QVERIFY2(QFontInfo(font).fixedPitch(), qPrintable(family));
    }
    QCOMPARE(QFontInfo(QtPrinterPort::paintingFont(u"Courier New"_s, 12, true, false)).family(),
             u"Liberation Mono"_s);
}

QTEST_MAIN(tst_PrintedPages)
#include "tst_printed_pages.moc"

#include "desktop_doubles.h"
#include "print_run.h"
#include "qt_printer_port.h"
#include "recording_printer.h"
#include "will_documents.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(WillType)

// How long a will takes from the particulars to a finished PDF, against the
// floor: the simplest QPrinter program that draws the same lines. Run it with
//   build/dev/tests/bench_print -median 9
class bench_Print : public QObject {
    Q_OBJECT

private slots:
    void quillmere_data();
    void quillmere();
    void simplestQPrinter_data() { quillmere_data(); }
    void simplestQPrinter();

private:
    static WillParticulars particulars();
    static QPageLayout letter()
    {
        return {QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18)};
    }
    QTemporaryDir m_dir;
};

WillParticulars bench_Print::particulars()
{
    WillParticulars particulars;
    particulars.write(Particular::TestatorName, u"John Albert Smith"_s);
    particulars.write(Particular::FirstNominee, u"Mary Anne Smith"_s);
    particulars.write(Particular::AlternateExecutor, u"Peter James Brown"_s);
    particulars.write(Particular::GuardianName, u"Susan Jane Brown"_s);
    particulars.write(Particular::SigningDay, u"Twenty First"_s);
    particulars.write(Particular::SigningMonth, u"May"_s);
    particulars.write(Particular::SigningYear, u"1996"_s);
    return particulars;
}

void bench_Print::quillmere_data()
{
    QTest::addColumn<WillType>("type");
    for (const WillType type : allWillTypes) {
        if (!willDocument(type).pages.isEmpty())
            QTest::addRow("type %d", int(type)) << type;
    }
}

void bench_Print::quillmere()
{
    QFETCH(WillType, type);
    const QString file = m_dir.filePath(u"ours.pdf"_s);
    FakeDesktop desktop;
    FixedReferenceFont font;
    const WillParticulars filled = particulars();
    QBENCHMARK {
        QtPrinterPort port = QtPrinterPort::forPdf(file, letter());
        PrintRun(port, desktop.pointer, desktop.messages, font).print(willDocument(type), filled);
    }
}

void bench_Print::simplestQPrinter()
{
    QFETCH(WillType, type);
    const QString file = m_dir.filePath(u"floor.pdf"_s);
    const QList<ComposedPage> pages = compose(willDocument(type), particulars());
    QFont body(u"Liberation Mono"_s);
    body.setPointSizeF(12);
    QFont name = body;
    name.setBold(true);
    QFont heading = name;
    heading.setItalic(true);
    heading.setPointSizeF(13.5);
    QBENCHMARK {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setPageLayout(letter());
        QPainter painter(&printer);
        bool first = true;
        for (const ComposedPage &page : pages) {
            if (!first)
                printer.newPage();
            first = false;
            double y = 0;
            for (const ComposedLine &line : page) {
                const QFont &font = line.style == LineStyle::Heading ? heading
                                    : line.style == LineStyle::Name  ? name
                                                                     : body;
                painter.setFont(font);
                const QFontMetricsF metrics(font, &printer);
                painter.drawText(QPointF(0, y + metrics.ascent()), line.text);
                y += metrics.lineSpacing();
            }
        }
    }
}

QTEST_MAIN(bench_Print)
#include "bench_print.moc"

#include "desktop_doubles.h"
#include "print_run.h"
#include "print_server.h"
#include "qt_printer_port.h"
#include "recording_printer.h"
#include "sample_particulars.h"
#include "will_documents.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(WillType)

// How long a will takes from the particulars to a finished PDF and to the
// print server, against the floor: the simplest QPrinter program that draws
// the same lines; and what LibreOffice takes to make the same will a PDF.
// Run it with
//   build/dev/tests/bench_print -median 9
class bench_Print : public QObject {
    Q_OBJECT

private slots:
    // The print system's client library keeps the first print server it is
    // pointed at, and Qt's print support asks it as soon as a printer is made:
    // the private server comes first.
    void initTestCase() { QVERIFY(m_server.start(u"Letter"_s)); }
    void quillmere_data();
    void quillmere();
    void simplestQPrinter_data() { quillmere_data(); }
    void simplestQPrinter();

    // A three-page will from Print until the print server reports it printed;
    // the floor only until its job has reached the print server.
    void toPrintServerQuillmere();
    void toPrintServerSimplestQPrinter();
    // What a user would otherwise do: the same will as text, made a PDF by
    // LibreOffice. Timed once, as it takes seconds.
    void libreOfficeConversion();

private:
    static QPageLayout letter()
    {
        return {QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18)};
    }
    static void paintFloor(QPrinter &printer, const QList<ComposedPage> &pages);
    QTemporaryDir m_dir;
    PrintServer m_server;
};

void bench_Print::quillmere_data()
{
    QTest::addColumn<WillType>("type");
    for (const WillType type : allWillTypes)
        QTest::newRow(willTypeName(type)) << type;
}

void bench_Print::quillmere()
{
    QFETCH(WillType, type);
    const QString file = m_dir.filePath(u"ours.pdf"_s);
    FakeDesktop desktop;
    FixedReferenceFont font;
    const WillParticulars filled = sampleParticulars();
    QBENCHMARK
    {
        QtPrinterPort port = QtPrinterPort::forPdf(file, letter());
        PrintRun(port, desktop.pointer, desktop.messages, font).print(willDocument(type), filled);
    }
}

void bench_Print::simplestQPrinter()
{
    QFETCH(WillType, type);
    const QString file = m_dir.filePath(u"floor.pdf"_s);
    const QList<ComposedPage> pages = compose(willDocument(type), sampleParticulars());
    QBENCHMARK
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setPageLayout(letter());
        paintFloor(printer, pages);
    }
}

void bench_Print::paintFloor(QPrinter &printer, const QList<ComposedPage> &pages)
{
    QFont body(u"Liberation Mono"_s);
    body.setPointSizeF(12);
    QFont name = body;
    name.setBold(true);
    QFont heading = name;
    heading.setItalic(true);
    heading.setPointSizeF(13.5);
    QPainter painter(&printer);
    bool first = true;
    for (const ComposedPage &page : pages) {
        if (!first)
            printer.newPage();
        first = false;
        double y = 0;
        for (const ComposedLine &line : page) {
            const QFont &font = line.style == LineStyle::Heading ? heading
                : line.style == LineStyle::Name                  ? name
                                                                 : body;
            painter.setFont(font);
            const QFontMetricsF metrics(font, &printer);
            painter.drawText(QPointF(0, y + metrics.ascent()), line.text);
            y += metrics.lineSpacing();
        }
    }
}

void bench_Print::toPrintServerQuillmere()
{
    QVERIFY(m_server.start(u"Letter"_s));
    FakeDesktop desktop;
    FixedReferenceFont font;
    const WillParticulars filled = sampleParticulars();
    QBENCHMARK
    {
        QtPrinterPort port = QtPrinterPort::forDefaultPrinter();
        PrintRun(port, desktop.pointer, desktop.messages, font)
            .print(willDocument(WillType::SingleParents), filled);
    }
    QVERIFY2(desktop.messages.shown.isEmpty(), qPrintable(desktop.messages.shown.value(0).prompt));
}

void bench_Print::toPrintServerSimplestQPrinter()
{
    QVERIFY(m_server.start(u"Letter"_s));
    const QList<ComposedPage> pages
        = compose(willDocument(WillType::SingleParents), sampleParticulars());
    QBENCHMARK
    {
        QPrinter printer(QPrinter::HighResolution);
        paintFloor(printer, pages);
    }
}

void bench_Print::libreOfficeConversion()
{
    const QList<ComposedPage> pages
        = compose(willDocument(WillType::SingleParents), sampleParticulars());
    QFile text(m_dir.filePath(u"will.txt"_s));
    QVERIFY(text.open(QIODevice::WriteOnly));
    for (const ComposedPage &page : pages) {
        for (const ComposedLine &line : page)
            text.write(line.text.toUtf8() + '\n');
        text.write("\f");
    }
    text.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_s, m_dir.path());
    QBENCHMARK_ONCE
    {
        QProcess office;
        office.setProcessEnvironment(environment);
        office.start(u"soffice"_s,
                     {u"--headless"_s, u"--convert-to"_s, u"pdf"_s, u"--outdir"_s, m_dir.path(),
                      text.fileName()});
        QVERIFY(office.waitForFinished(180000));
    }
    QVERIFY(QFile::exists(m_dir.filePath(u"will.pdf"_s)));
}

QTEST_MAIN(bench_Print)
#include "bench_print.moc"

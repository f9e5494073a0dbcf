#include "affidavit_document.h"
#include "affidavit_form.h"
#include "common_blocks.h"
#include "desktop_doubles.h"
#include "failure.h"
#include "pdf_reader.h"
#include "print_job.h"
#include "print_run.h"
#include "print_server.h"
#include "qt_printer_port.h"
#include "recording_printer.h"
#include "sample_particulars.h"
#include "will_documents.h"
#include "will_particulars_model.h"
#include "will_printer.h"
#include "word_processor_text.h"

#include <cups/cups.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(WillType)
Q_DECLARE_METATYPE(PrintOutcome)

// The affidavit's grid is the one the printer port keeps for the will.
static_assert(affidavitColumns == QtPrinterPort::willColumns);

namespace {

// The widest printer margins met on real printers, as for the will.
constexpr double printerMargin = 18;

QPageLayout paper(QPageSize::PageSizeId size)
{
    return {QPageSize(size), QPageLayout::Portrait,
            QMarginsF(printerMargin, printerMargin, printerMargin, printerMargin)};
}

/// Text as a reader compares it: white space as single spaces, and each
/// blank as one underscore, since a blank is shortened to fit its line.
QString normalized(const QString &text)
{
    static const QRegularExpression underscores(u"_+"_s);
    return QString(text).replace(underscores, u"_"_s).simplified();
}

/// A paragraph's words as the form prints them, each of its blanks the
/// program fills in given what fills it.
QString filledText(const FormParagraph &paragraph, const QHash<FormSlot, QString> &filling)
{
    QString text;
    for (const FormRun &run : paragraph.runs)
        text += run.slot && filling.contains(*run.slot) ? filling.value(*run.slot) : run.text;
    return text;
}

/// A Flat ODF text document with the given body, and automatic styles.
QByteArray flatOdf(const QString &body, const QString &styles = {})
{
    return (u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
            u"<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
            u" xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
            u" xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
            u" xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
            u" office:version=\"1.3\">"
            u"<office:automatic-styles>"_s
            + styles + u"</office:automatic-styles><office:body><office:text>"_s + body
            + u"</office:text></office:body></office:document>"_s)
        .toUtf8();
}

WillParticulars fixedParticulars()
{
    WillParticulars particulars;
    particulars.write(Particular::TestatorName, u"John Albert Smith"_s);
    particulars.write(Particular::SigningDay, u"Twenty Seventh"_s);
    particulars.write(Particular::SigningMonth, u"September"_s);
    particulars.write(Particular::SigningYear, u"2027"_s);
    return particulars;
}

/// A composed line as a test expects it, its style marked where it is not
/// the body's.
QString shown(const ComposedLine &line)
{
    QString text = line.text;
    while (text.endsWith(u' '))
        text.chop(1);
    switch (line.style) {
    case LineStyle::Heading:
        return u"[heading]"_s + text;
    case LineStyle::Name:
        return u"[bold]"_s + text;
    case LineStyle::Body:
        break;
    }
    return text;
}

/// A page's lines as shown, without the empty lines that fill it up and
/// without its footer.
QStringList shownPage(const ComposedPage &page)
{
    QStringList lines;
    for (qsizetype i = 0; i + 1 < page.size(); ++i)
        lines << shown(page.at(i));
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

/// The program's own particulars each in their place in the form; the
/// form's pages as the page being read gives them.
QHash<FormSlot, QString> filling(const WillParticulars &particulars, const QString &willPages)
{
    return {{FormSlot::TestatorName, particulars[Particular::TestatorName]},
            {FormSlot::SigningDay, particulars[Particular::SigningDay]},
            {FormSlot::SigningMonth, particulars[Particular::SigningMonth]},
            {FormSlot::SigningYear, particulars[Particular::SigningYear]},
            {FormSlot::WillPages, willPages}};
}

/// Reads the PDF's text lines block by block against the form: each
/// paragraph whole and in its order, a table row's cells each in its share of
/// the grid's columns, and nothing else. Fails the test where they differ.
void readsAsTheForm(const QStringList &lines, const AffidavitForm &form,
                    const QHash<FormSlot, QString> &filled)
{
    qsizetype at = 0;
    for (const FormBlock &block : form.blocks) {
        // What each cell says, and the columns it takes.
        QStringList expected;
        QList<int> starts;
        double total = 0;
        for (const FormCell &cell : block.cells)
            total += cell.width;
        double before = 0;
        for (const FormCell &cell : block.cells) {
            QStringList paragraphs;
            for (const FormParagraph &paragraph : cell.paragraphs)
                paragraphs << filledText(paragraph, filled);
            expected << normalized(paragraphs.join(u' '));
            starts << int(std::lround(affidavitColumns * before / total));
            before += cell.width;
        }
        starts << int(10 * affidavitColumns); // past the end of any line

        QStringList read(expected.size());
        const auto complete = [&] {
            for (qsizetype c = 0; c < expected.size(); ++c) {
                if (read.at(c).size() < expected.at(c).size())
                    return false;
            }
            return true;
        };
        while (!complete()) {
            QVERIFY2(at < lines.size(),
                     qPrintable(u"the paper ends before: "_s + expected.join(u" | "_s)));
            const QString &line = lines.at(at++);
            for (qsizetype c = 0; c < expected.size(); ++c) {
                const QString part = expected.size() == 1
                    ? line
                    : line.mid(starts.at(c), starts.at(c + 1) - starts.at(c));
                if (part.trimmed().isEmpty())
                    continue;
                read[c] = normalized(read.at(c) + u' ' + part);
                QVERIFY2(expected.at(c).startsWith(read.at(c)),
                         qPrintable(u"the form says:\n  "_s + expected.at(c)
                                    + u"\nthe paper says:\n  "_s + read.at(c)));
            }
        }
    }
    QVERIFY2(at == lines.size(),
             qPrintable(u"the paper says more: "_s + lines.mid(at).join(u'\n')));
}

/// Counts the runs of the form that are blanks for this slot.
qsizetype slotsIn(const AffidavitForm &form, FormSlot slot)
{
    qsizetype count = 0;
    for (const FormBlock &block : form.blocks) {
        for (const FormCell &cell : block.cells) {
            for (const FormParagraph &paragraph : cell.paragraphs) {
                count += std::count_if(paragraph.runs.cbegin(), paragraph.runs.cend(),
                                       [&](const FormRun &run) { return run.slot == slot; });
            }
        }
    }
    return count;
}

} // namespace

class tst_Affidavit : public QObject {
    Q_OBJECT

private slots:
    void affidavitOnPaper_data();
    void affidavitOnPaper();
    void aPaperTooShortForItsPagesIsToldBeforePrinting();
    void printedOnTheDefaultPrinter_data();
    void printedOnTheDefaultPrinter();
    void everyPageIsOnTheGrid_data();
    void everyPageIsOnTheGrid();
    void formIsLaidOut_data();
    void formIsLaidOut();
    void pagesAreMadeByCountingLines_data();
    void pagesAreMadeByCountingLines();
    void formIsReadAsTheWordProcessorReadsIt_data();
    void formIsReadAsTheWordProcessorReadsIt();
    void aTextThatIsNoFormIsRefused();
    void theDeliveredFormSaysWhatTheProgramPrints();

private:
    /// Fails the test unless the pages read back are the affidavit for the
    /// will, filled in from its particulars, inside the paper's margins.
    static void readsAsTheAffidavit(const QList<PdfPage> &pages, const QPageLayout &paper,
                                    const WillParticulars &particulars, const QString &willPages);

    QTemporaryDir m_dir;
    PrintServer m_server;
};

void tst_Affidavit::affidavitOnPaper_data()
{
    QTest::addColumn<WillType>("type");
    QTest::addColumn<QPageSize::PageSizeId>("size");
    QTest::addColumn<QString>("willPages");
    QTest::addColumn<QString>("name");

    for (const WillType type : allWillTypes) {
        const QString pages = willDocument(type).pages.size() == 1 ? u"1 page"_s : u"3 pages"_s;
        QTest::addRow("%s on A4", willTypeName(type))
            << type << QPageSize::A4 << pages << u"John Albert Smith"_s;
        QTest::addRow("%s on Letter", willTypeName(type))
            << type << QPageSize::Letter << pages << u"John Albert Smith"_s;
    }
    // Condensed to end at the printable area's edge, as the will's are.
    const QString longName = u"Wilhelmina Maria Theodora Ijsselmonde-van der Berghe Oosterhuis"_s;
    QTest::newRow("long name condensed on A4")
        << WillType::HusbandSimple << QPageSize::A4 << u"1 page"_s << longName;
    QTest::newRow("long name condensed on Letter")
        << WillType::WifeChildren << QPageSize::Letter << u"3 pages"_s << longName;
}

void tst_Affidavit::affidavitOnPaper()
{
    QFETCH(WillType, type);
    QFETCH(QPageSize::PageSizeId, size);
    QFETCH(QString, willPages);
    QFETCH(QString, name);
    WillParticulars particulars = sampleParticulars();
    particulars.write(Particular::TestatorName, name);
    const QString file = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + u".pdf"_s);
    QtPrinterPort port = QtPrinterPort::forPdf(file, paper(size));
    FakeDesktop desktop;
    FixedReferenceFont font;

    // WHEN the affidavit for the will is printed as Print prints the will
    PrintRun(port, desktop.pointer, desktop.messages, font)
        .print(affidavitDocument(type), particulars);

    QVERIFY2(desktop.messages.shown.isEmpty(), qPrintable(desktop.messages.shown.value(0).prompt));
    QString error;
    const QList<PdfPage> pages = readPdf(file, &error);
    QVERIFY2(!pages.isEmpty(), qPrintable(error));
    // THEN it is the affidavit for this will, on at most two pages of the
    // paper, all inside its margins
    readsAsTheAffidavit(pages, paper(size), particulars, willPages);
}

void tst_Affidavit::readsAsTheAffidavit(const QList<PdfPage> &pages, const QPageLayout &paper,
                                        const WillParticulars &particulars,
                                        const QString &willPages)
{
    const QString name = particulars[Particular::TestatorName];
    const QRectF inside = paper.paintRect(QPageLayout::Point);
    QVERIFY2(pages.size() <= 2, qPrintable(QString::number(pages.size())));
    const AffidavitForm &form = affidavitForm();
    QStringList lines;
    qsizetype names = 0;
    for (qsizetype p = 0; p < pages.size(); ++p) {
        const PdfPage &page = pages.at(p);
        QCOMPARE(QSizeF(page.width, page.height), paper.fullRect(QPageLayout::Point).size());
        QList<PdfLine> printed;
        for (const PdfLine &line : page.lines) {
            if (line.text.trimmed().isEmpty())
                continue;
            const QString where = u"page %1: %2"_s.arg(p + 1).arg(line.text);
            QVERIFY2(line.left >= inside.left() - 0.5, qPrintable(where));
            QVERIFY2(line.right <= inside.right() + 0.5, qPrintable(where));
            QVERIFY2(line.top >= inside.top() - 0.5, qPrintable(where));
            QVERIFY2(line.bottom <= inside.bottom() + 0.5, qPrintable(where));
            // The name in bold wherever it stands, as the will prints names.
            if (line.text.contains(name)) {
                ++names;
                QCOMPARE(line.font, u"LiberationMono-Bold"_s);
            }
            printed.append(line);
        }
        // Each page ends with its footer, counting the affidavit's pages.
        const QHash<FormSlot, QString> numbered{
            {FormSlot::FormPage, QString::number(p + 1)},
            {FormSlot::FormPages, QString::number(pages.size())}};
        QCOMPARE(normalized(printed.last().text), normalized(filledText(form.footer, numbered)));
        printed.removeLast();
        for (const PdfLine &line : printed)
            lines << line.text;
    }
    // AND the name stands in every place the form asks for it
    QCOMPARE(names, slotsIn(form, FormSlot::TestatorName));
    QVERIFY(slotsIn(form, FormSlot::TestatorName) >= 3);
    // AND every paragraph of the form is there, whole and in its order, the
    // will's pages and the date of signing as the will prints them
    readsAsTheForm(lines, form, filling(particulars, willPages));
    const QString all = normalized(lines.join(u' '));
    QVERIFY2(all.contains(u"consisting of "_s + willPages + u","_s), qPrintable(all));
    QVERIFY2(all.contains(u"On the %1 day of %2, %3,"_s.arg(particulars[Particular::SigningDay],
                                                            particulars[Particular::SigningMonth],
                                                            particulars[Particular::SigningYear])),
             qPrintable(all));
}

void tst_Affidavit::printedOnTheDefaultPrinter_data()
{
    QTest::addColumn<WillType>("type");
    QTest::addColumn<QString>("paper");
    QTest::addColumn<QString>("willPages");
    QTest::newRow("1-page will on A4") << WillType::HusbandSimple << u"A4"_s << u"1 page"_s;
    QTest::newRow("1-page will on Letter") << WillType::WifeSimple << u"Letter"_s << u"1 page"_s;
    QTest::newRow("3-page will on A4") << WillType::WifeChildren << u"A4"_s << u"3 pages"_s;
    QTest::newRow("3-page will on Letter") << WillType::SingleParents << u"Letter"_s
                                           << u"3 pages"_s;
}

void tst_Affidavit::printedOnTheDefaultPrinter()
{
    QFETCH(WillType, type);
    QFETCH(QString, paper);
    QFETCH(QString, willPages);
    // GIVEN a default printer with this paper, and a will typed in full
    QVERIFY(m_server.start(paper));
    WillParticularsModel record;
    const WillParticulars typed = sampleParticulars();
    for (std::size_t index = 0; index < particularCount; ++index) {
        const auto particular = static_cast<Particular>(index);
        record.write(particular, typed[particular], type);
    }
    FakeDesktop desktop;
    FixedReferenceFont font;
    DefaultPrinterWillPrinter printer(desktop.services(), record);
    const qsizetype jobsBefore = m_server.jobDocuments().size();

    // WHEN its affidavit is printed
    WillPrinting *printing = printer.printAffidavit(type, font, nullptr);
    QSignalSpy finished(printing, &WillPrinting::finished);
    QVERIFY(finished.wait(60000));

    // THEN the print server has one job, named as an affidavit, never by a name
    QCOMPARE(finished.first().first().value<PrintOutcome>(), PrintOutcome::Printed);
    QVERIFY2(desktop.messages.shown.isEmpty(), qPrintable(desktop.messages.shown.value(0).prompt));
    const QStringList documents = m_server.jobDocuments();
    QCOMPARE(documents.size(), jobsBefore + 1);
    cups_job_t *jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, PrintServer::queue, 0,
                                   CUPS_WHICHJOBS_ALL);
    QVERIFY(count > 0);
    const QString title = QString::fromUtf8(jobs[count - 1].title);
    cupsFreeJobs(count, jobs);
    QCOMPARE(title, affidavitJobTitle.toString());
    // AND the document it received is the affidavit for this will, on the
    // queue's own paper and inside its margins
    PrintJob queue(willMatter);
    QSignalSpy known(&queue, &PrintJob::paperKnown);
    queue.start();
    QVERIFY(known.wait(30000));
    const auto layout = known.first().first().value<QPageLayout>();
    queue.abandon();
    QCOMPARE(layout.pageSize().id(), paper == u"A4"_s ? QPageSize::A4 : QPageSize::Letter);
    QString error;
    const QList<PdfPage> pages = readPdf(documents.last(), &error);
    QVERIFY2(!pages.isEmpty(), qPrintable(error));
    readsAsTheAffidavit(pages, layout, typed, willPages);
}

void tst_Affidavit::aPaperTooShortForItsPagesIsToldBeforePrinting()
{
    // GIVEN Letter inside margins of an inch and a half top and bottom, too
    // short for a page of the affidavit even with its lines set closest
    const QString file = m_dir.filePath(u"too-short.pdf"_s);
    QtPrinterPort port = QtPrinterPort::forPdf(
        file, {QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(18, 108, 18, 108)});
    FakeDesktop desktop;
    FixedReferenceFont font;

    const PrintOutcome outcome
        = PrintRun(port, desktop.pointer, desktop.messages, font)
              .print(affidavitDocument(WillType::HusbandSimple), sampleParticulars());

    // THEN the user is told why, as for a will, and nothing is printed
    QCOMPARE(outcome, PrintOutcome::PrinterFailed);
    QCOMPARE(desktop.messages.shown.size(), 1);
    QVERIFY2(desktop.messages.shown.first().prompt.contains(
                 u"of the page's %1 lines"_s.arg(affidavitPageLines)),
             qPrintable(desktop.messages.shown.first().prompt));
    QVERIFY(!QFile::exists(file));
}

void tst_Affidavit::everyPageIsOnTheGrid_data()
{
    QTest::addColumn<WillType>("type");
    for (const WillType type : allWillTypes)
        QTest::newRow(willTypeName(type)) << type;
}

void tst_Affidavit::everyPageIsOnTheGrid()
{
    QFETCH(WillType, type);
    const WillDocument document = affidavitDocument(type);
    const WillParticulars particulars = fixedParticulars();

    QVERIFY(!document.pages.isEmpty() && document.pages.size() <= 2);
    for (const WillPage &page : document.pages) {
        // Pages are made by counting lines: every page the grid's, its
        // footer last and only there.
        QCOMPARE(page.size(), affidavitPageLines);
        for (qsizetype n = 0; n + 1 < page.size(); ++n)
            QVERIFY(page.at(n).kind != LineKind::Footer);
        QCOMPARE(page.last().kind, LineKind::Footer);
    }
    for (const ComposedPage &page : compose(document, particulars)) {
        for (const ComposedLine &line : page) {
            // Every line ends by the grid's last column, a heading's wider
            // letters counted as wide as they print.
            const double width = double(line.text.size())
                * (line.style == LineStyle::Heading ? PrintRun::headingPoints / 12 : 1);
            QVERIFY2(width <= affidavitColumns, qPrintable(line.text));
            // A name is alone on its line, in bold, at the will's column for
            // names.
            for (const ParticularSpan &span : line.particulars) {
                if (span.particular != Particular::TestatorName)
                    continue;
                QCOMPARE(line.style, LineStyle::Name);
                QCOMPARE(span.start, NameIndent.size());
                QVERIFY2(!line.text.mid(span.start + span.length).contains(u' '),
                         qPrintable(line.text));
            }
        }
    }
    // What Print refuses a blank for: the particulars the affidavit prints.
    QCOMPARE(printedParticulars(document),
             (QList<Particular>{Particular::TestatorName, Particular::SigningDay,
                                Particular::SigningMonth, Particular::SigningYear}));
}

void tst_Affidavit::formIsLaidOut_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("lines");

    const QString words = u"abcdefghi "_s.repeated(15);
    QTest::newRow("words wrapped whole by column 70")
        << u"<text:p text:style-name=\"AffBody\">%1</text:p>"_s.arg(words)
        << QStringList{u"abcdefghi "_s.repeated(7).trimmed(), u"abcdefghi "_s.repeated(7).trimmed(),
                       u"abcdefghi"_s};
    const QString fiftyNine = u"abcd "_s.repeated(12).trimmed();
    QTest::newRow("a blank too long for the rest of its line ends the line")
        << u"<text:p text:style-name=\"AffBody\">%1 %2 %3</text:p>"_s.arg(fiftyNine,
                                                                          QString(30, u'_'), words)
        << QStringList{fiftyNine + u' ' + QString(10, u'_'), u"abcdefghi "_s.repeated(7).trimmed(),
                       u"abcdefghi "_s.repeated(7).trimmed(), u"abcdefghi"_s};
    const QString sixtyThree = u"abcdefg "_s.repeated(8).trimmed();
    QTest::newRow("a blank with too little room left starts the next line whole")
        << u"<text:p text:style-name=\"AffBody\">%1 %2 end</text:p>"_s.arg(sixtyThree,
                                                                           QString(30, u'_'))
        << QStringList{sixtyThree, QString(30, u'_') + u" end"_s};
    QTest::newRow("words before a line break stay on one line, giving up their blank's room")
        << u"<text:p text:style-name=\"AffBody\">at %1 (place of signing),<text:line-break/>"
           u"next</text:p>"_s.arg(QString(70, u'_'))
        << QStringList{u"at "_s + QString(47, u'_') + u" (place of signing),"_s, u"next"_s};
    QTest::newRow("a name stands in bold on a line of its own, at the will's column for names")
        << u"<text:p text:style-name=\"AffBody\">the testator, <text:span "
           u"text:style-name=\"TestatorName\">____ (full name)</text:span>, signed it.</text:p>"_s
        << QStringList{u"the testator,"_s, u"[bold]"_s + NameIndent + u"John Albert Smith,"_s,
                       u"signed it."_s};
    QTest::newRow("the date is the will's, as it was typed")
        << u"<text:p text:style-name=\"AffBody\">On the <text:span text:style-name=\"SigningDay\">"
           u"__</text:span> day of <text:span text:style-name=\"SigningMonth\">__</text:span>, "
           u"<text:span text:style-name=\"SigningYear\">__</text:span>, here.</text:p>"_s
        << QStringList{u"On the Twenty Seventh day of September, 2027, here."_s};
    QTest::newRow("a statement hangs from its number")
        << u"<text:p text:style-name=\"AffItem\">1.<text:tab/>%1</text:p>"_s.arg(words)
        << QStringList{u"1. "_s + u"abcdefghi "_s.repeated(6).trimmed(),
                       u"   "_s + u"abcdefghi "_s.repeated(6).trimmed(),
                       u"   "_s + u"abcdefghi "_s.repeated(3).trimmed()};
    QTest::newRow("fields line their blanks up after the longest label")
        << u"<text:p text:style-name=\"AffField\">Name:<text:tab/>%1</text:p>"
           u"<text:p text:style-name=\"AffField\">Occupation:<text:tab/>%1</text:p>"
           u"<text:p text:style-name=\"AffField\"><text:tab/>%1</text:p>"_s.arg(QString(9, u'_'))
        << QStringList{u"  Name:       _________"_s, u"  Occupation: _________"_s,
                       u"              _________"_s};
    QTest::newRow("a heading is set in the will's heading style, its hint after it")
        << u"<text:p text:style-name=\"AffHeading\">DECLARATION <text:span "
           u"text:style-name=\"Hint\">(where it applies)</text:span></text:p>"_s
        << QStringList{u"[heading]DECLARATION"_s, u"(where it applies)"_s};
    QTest::newRow("a title is centred in the heading's columns")
        << u"<text:p text:style-name=\"AffTitle\">TITLE</text:p>"_s
        << QStringList{u"[heading]"_s + QString((62 - 5) / 2, u' ') + u"TITLE"_s};
    QTest::newRow("a table row's cells stand side by side in the form's shares of the grid")
        << u"<table:table><table:table-column table:style-name=\"Wide\"/>"
           u"<table:table-column table:style-name=\"Narrow\"/><table:table-row>"
           u"<table:table-cell><text:p text:style-name=\"AffSigCaption\">left</text:p>"
           u"<text:p text:style-name=\"AffSigCaption\">below</text:p></table:table-cell>"
           u"<table:table-cell><text:p text:style-name=\"AffSigCaption\">right</text:p>"
           u"</table:table-cell></table:table-row></table:table>"_s
        << QStringList{u"left"_s + QString(53 - 4, u' ') + u"right"_s, u"below"_s};
}

void tst_Affidavit::formIsLaidOut()
{
    QFETCH(QString, body);
    QFETCH(QStringList, lines);
    const QString styles
        = u"<style:style style:name=\"Wide\" style:family=\"table-column\">"
          u"<style:table-column-properties style:column-width=\"3cm\"/></style:style>"
          u"<style:style style:name=\"Narrow\" style:family=\"table-column\">"
          u"<style:table-column-properties style:column-width=\"10mm\"/></style:style>"_s;

    const WillDocument document = affidavitDocument(readAffidavitForm(flatOdf(body, styles)), 1);

    QCOMPARE(shownPage(compose(document, fixedParticulars()).first()), lines);
}

void tst_Affidavit::pagesAreMadeByCountingLines_data()
{
    QTest::addColumn<int>("filling");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("secondPage");

    const QString line = u"<text:p text:style-name=\"AffBody\">%1</text:p>"_s;
    const QString words = u"abcdefghi "_s.repeated(7).trimmed();
    // Each with one-line paragraphs enough before it to fill the first page
    // but for so many lines; a page holds 56 lines above its footer.
    QTest::newRow("a heading is never the last line of a page")
        << 54 << u"<text:p text:style-name=\"AffHeading\">HEADING</text:p>"_s + line.arg(u"after"_s)
        << QStringList{u"[heading]HEADING"_s, u"after"_s};
    QTest::newRow("a page's top drops the empty line before a heading")
        << 56 << u"<text:p text:style-name=\"AffHeading\">HEADING</text:p>"_s + line.arg(u"after"_s)
        << QStringList{u"[heading]HEADING"_s, u"after"_s};
    QTest::newRow("a paragraph leaves two of its lines on each page")
        << 53 << line.arg(QStringList(4, words).join(u' ')) << QStringList{words, words};
    QTest::newRow("a paragraph of three lines is never parted")
        << 54 << line.arg(QStringList(3, words).join(u' ')) << QStringList{words, words, words};
    QTest::newRow("a signature line keeps its room above at a page's top")
        << 55
        << u"<text:p text:style-name=\"AffSigLine\">____</text:p>"
           u"<text:p text:style-name=\"AffSigCaption\">Signature</text:p>"_s
        << QStringList{QString(), QString(), u"____"_s, u"Signature"_s};
}

void tst_Affidavit::pagesAreMadeByCountingLines()
{
    QFETCH(int, filling);
    QFETCH(QString, body);
    QFETCH(QStringList, secondPage);
    QString lines;
    for (int n = 1; n <= filling; ++n)
        lines += u"<text:p text:style-name=\"AffBody\">line %1</text:p>"_s.arg(n);

    const WillDocument document = affidavitDocument(readAffidavitForm(flatOdf(lines + body)), 1);

    const QList<ComposedPage> pages = compose(document, fixedParticulars());
    QCOMPARE(pages.size(), 2);
    QCOMPARE(shownPage(pages.at(1)), secondPage);
    const QStringList first = shownPage(pages.at(0));
    QCOMPARE(first.first(), u"line 1"_s);
    QVERIFY(first.size() >= filling);
}

void tst_Affidavit::formIsReadAsTheWordProcessorReadsIt_data()
{
    QTest::addColumn<QString>("paragraph");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("blanks");

    QTest::newRow("white space collapses, across spans and lines")
        << u"<text:p>  one  <text:span> two</text:span>\n   three </text:p>"_s << u"one two three"_s
        << QStringList{};
    QTest::newRow("spaces, tabs and line breaks of the form's own are kept")
        << u"<text:p>a<text:s text:c=\"3\"/>b<text:s/>c<text:tab/>d<text:line-break/>e</text:p>"_s
        << u"a   b c\td\ne"_s << QStringList{};
    QTest::newRow("a blank to fill in is its span, hint and all")
        << u"<text:p>I, <text:span text:style-name=\"TestatorName\">___ (full name)</text:span>, "
           u"of <text:span text:style-name=\"WillPages\">__ pages</text:span></text:p>"_s
        << u"I, ___ (full name), of __ pages"_s
        << QStringList{u"TestatorName: ___ (full name)"_s, u"WillPages: __ pages"_s};
    QTest::newRow("a span within a blank's span stays in the blank")
        << u"<text:p><text:span text:style-name=\"SigningDay\">_<text:span>_</text:span>"
           u"</text:span> day</text:p>"_s
        << u"__ day"_s << QStringList{u"SigningDay: __"_s};
}

void tst_Affidavit::formIsReadAsTheWordProcessorReadsIt()
{
    QFETCH(QString, paragraph);
    QFETCH(QString, text);
    QFETCH(QStringList, blanks);

    const AffidavitForm form = readAffidavitForm(flatOdf(paragraph));

    QCOMPARE(form.blocks.size(), 1);
    const FormParagraph &read = form.blocks.first().cells.first().paragraphs.first();
    QCOMPARE(read.text(), text);
    QStringList found;
    for (const FormRun &run : read.runs) {
        if (!run.slot)
            continue;
        static const QHash<FormSlot, QString> names{{FormSlot::TestatorName, u"TestatorName"_s},
                                                    {FormSlot::WillPages, u"WillPages"_s},
                                                    {FormSlot::SigningDay, u"SigningDay"_s},
                                                    {FormSlot::SigningMonth, u"SigningMonth"_s},
                                                    {FormSlot::SigningYear, u"SigningYear"_s}};
        found << names.value(*run.slot) + u": "_s + run.text;
    }
    QCOMPARE(found, blanks);
}

void tst_Affidavit::aTextThatIsNoFormIsRefused()
{
    for (const QByteArray &text :
         {QByteArray("<office:document"), QByteArray("<?xml version=\"1.0\"?><nothing/>")}) {
        try {
            readAffidavitForm(text);
            QFAIL(text.constData());
        } catch (const Failure &failure) {
            QVERIFY2(failure.message().startsWith(u"The affidavit's form"_s),
                     qPrintable(failure.message()));
        }
    }
}

void tst_Affidavit::theDeliveredFormSaysWhatTheProgramPrints()
{
    // GIVEN the delivered form as the word processor reads it: the one in
    // the source tree, or the one a package installed, as named
    const QString form = qEnvironmentVariableIsSet("QUILLMERE_AFFIDAVIT_DOC")
        ? qEnvironmentVariable("QUILLMERE_AFFIDAVIT_DOC")
        : QStringLiteral(QUILLMERE_SOURCE_DIR "/assets/affid.doc");
    QString why;
    const QString read = wordProcessorText(form, &why);
    QVERIFY2(!read.isEmpty(), qPrintable(why));
    const QString delivered = normalized(read);

    // THEN it says, word for word and in order, the paragraphs the program
    // reads from the source and prints, each blank as a blank
    QStringList paragraphs;
    for (const FormBlock &block : affidavitForm().blocks) {
        for (const FormCell &cell : block.cells) {
            for (const FormParagraph &paragraph : cell.paragraphs)
                paragraphs << paragraph.text();
        }
    }
    const QStringList said = delivered.split(u' ');
    const QStringList source = normalized(paragraphs.join(u' ')).split(u' ');
    qsizetype same = 0;
    while (same < said.size() && same < source.size() && said.at(same) == source.at(same))
        ++same;
    QVERIFY2(said == source,
             qPrintable(u"from word %1 on, the delivered form says \"%2\" where the source says "
                        u"\"%3\""_s.arg(same)
                            .arg(said.mid(same, 12).join(u' '), source.mid(same, 12).join(u' '))));
}

QTEST_MAIN(tst_Affidavit)
#include "tst_affidavit.moc"

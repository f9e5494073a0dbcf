#include "qt_printer_port.h"

#include "failure.h"
#include "print_queue.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

using namespace Qt::StringLiterals;

QtPrinterPort QtPrinterPort::forDefaultPrinter() { return QtPrinterPort({}, {}); }

QtPrinterPort QtPrinterPort::forPdf(const QString &fileName, const QPageLayout &page)
{
    return QtPrinterPort(fileName, page);
}

QtPrinterPort::QtPrinterPort(QString pdfFileName, QPageLayout pdfPage)
    : m_pdfFileName(std::move(pdfFileName))
    , m_pdfPage(std::move(pdfPage))
{
}

void QtPrinterPort::setFontName(const QString &name)
{
    m_family = name;
    m_font.reset();
}

void QtPrinterPort::setFontSize(double points)
{
    m_points = points;
    m_font.reset();
}

void QtPrinterPort::setBold(bool on)
{
    m_bold = on;
    m_font.reset();
}

void QtPrinterPort::setItalic(bool on)
{
    m_italic = on;
    m_font.reset();
}

QFont QtPrinterPort::paintingFont(const QString &family, double points, bool bold, bool italic)
{
    QFont font(family);
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    font.setKerning(false);
    // Columns are counted in characters: a proportional face would scatter them.
    if (!QFontInfo(font).fixedPitch()) {
        const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setFamilies({fixed.family()});
    }
    return font;
}

QString QtPrinterPort::paintedText(const QString &text)
{
    QString painted = text;
    for (QChar &c : painted) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return painted;
}

QString QtPrinterPort::withinPaper(const QString &text, double width, const QFontMetricsF &metrics)
{
    // A name runs on to the right past the paper's edge, where nothing shows.
    // Only what can reach the paper is laid out, with room to spare for
    // characters narrower than a cell: a name of a million characters would
    // otherwise take long to lay out and overflow the painter's coordinates.
    const double cell = metrics.horizontalAdvance(u'M');
    const qsizetype reach = cell > 0 ? qsizetype(2 * width / cell) + 64 : text.size();
    if (text.size() <= reach)
        return text;
    qsizetype end = reach;
    if (text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end);
}

void QtPrinterPort::printLine(const QString &text)
{
    if (!m_open)
        openDocument();
    if (!m_font)
        m_font = paintingFont(m_family, m_points, m_bold, m_italic);
    m_pages.last().append({paintedText(text), *m_font});
}

void QtPrinterPort::newPage()
{
    if (!m_open)
        openDocument();
    m_pages.append(Page{});
}

void QtPrinterPort::openDocument()
{
    // A printer that cannot take the job is found out before anything is sent.
    if (m_pdfFileName.isEmpty())
        usableDefaultQueue();
    m_pages = {Page{}};
    m_open = true;
}

void QtPrinterPort::endDocument()
{
    if (!m_open)
        openDocument();
    const QList<Page> pages = std::exchange(m_pages, {});
    m_open = false;

    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(u"Last Will and Testament"_s);
    printer.setFullPage(false);
    if (m_pdfFileName.isEmpty()) {
        // Qt keeps whatever paper it laid out last; take the default queue's own
        // paper, and with it the queue's printable margins.
        const DefaultQueue queue = usableDefaultQueue();
        const QPrinterInfo info = QPrinterInfo::printerInfo(queue.name);
        if (info.isNull())
            throw Failure(u"The default printer \"%1\" cannot be found."_s.arg(queue.name));
        printer.setPrinterName(info.printerName());
        printer.setPageSize(info.defaultPageSize());
    } else {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_pdfFileName);
        printer.setPageLayout(m_pdfPage);
    }
    paint(printer, pages);
    if (m_pdfFileName.isEmpty()) {
        if (const auto refusal = lastPrintSystemRefusal())
            throw Failure(
                u"The printer \"%1\" refused the will: %2"_s.arg(printer.printerName(), *refusal));
    }
}

void QtPrinterPort::paint(QPrinter &printer, const QList<Page> &pages)
{
    const QString where = m_pdfFileName.isEmpty()
        ? u"the printer \"%1\""_s.arg(printer.printerName())
        : u"the file \"%1\""_s.arg(m_pdfFileName);
    QPainter painter;
    if (!painter.begin(&printer))
        throw Failure(u"The will could not be sent to %1."_s.arg(where));
    // Left to right whatever the script of a name, so leading spaces keep
    // their columns.
    painter.setLayoutDirection(Qt::LeftToRight);
    painter.setPen(Qt::black);

    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
    const double height = area.height();
    for (qsizetype index = 0; index < pages.size(); ++index) {
        if (index > 0 && !printer.newPage()) {
            painter.end();
            throw Failure(u"A new page could not be started on %1."_s.arg(where));
        }
        const Page &page = pages.at(index);
        if (page.isEmpty())
            continue;
        // Each line is as high as its font; the last must end inside the page.
        double advances = 0;
        for (qsizetype i = 0; i + 1 < page.size(); ++i)
            advances += QFontMetricsF(page.at(i).font, &printer).lineSpacing();
        const QFontMetricsF last(page.last().font, &printer);
        const double room = height - last.ascent() - last.descent();
        const double squeeze = advances > room && advances > 0 ? room / advances : 1.0;

        double top = 0;
        for (const Line &line : page) {
            const QFontMetricsF metrics(line.font, &printer);
            painter.setFont(line.font);
            painter.drawText(QPointF(0, top + metrics.ascent()),
                             withinPaper(line.text, area.width(), metrics));
            top += metrics.lineSpacing() * squeeze;
        }
    }
    if (!painter.end())
        throw Failure(u"The will could not be finished on %1."_s.arg(where));
}

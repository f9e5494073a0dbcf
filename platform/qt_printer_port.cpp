#include "qt_printer_port.h"

#include "failure.h"
#include "print_job.h"

#include <QBuffer>
#include <QEventLoop>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <unordered_map>

using namespace Qt::StringLiterals;

namespace {

/// Dots per inch the will is painted at, as Qt's high-resolution printing has it.
constexpr int resolution = 1200;

/// A character that marks the paper, as opposed to spaces and the invisible
/// marks that steer direction or joining.
bool marksThePaper(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
        return false;
    default:
        return true;
    }
}

/// Where the characters stand, in the text from its first character on, that
/// neither the font nor any face the desktop falls back on can draw: they
/// would be shaped to a font's empty box.
QList<qsizetype> undrawable(const QString &text, qsizetype from, const QFont &font,
                            QPaintDevice *device)
{
    // Where the face itself has every letter, none needs a fallback face: the
    // text need not be shaped to know it.
    const QFontMetricsF metrics(font, device);
    const QList<uint> letters = QStringView(text).mid(from).toUcs4();
    if (std::all_of(letters.cbegin(), letters.cend(),
                    [&](uint c) { return !marksThePaper(char32_t(c)) || metrics.inFontUcs4(c); }))
        return {};
    QTextLayout layout(text.mid(from), font, device);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const auto hasEmptyBox = [](const QList<QGlyphRun> &runs) {
        return std::any_of(runs.cbegin(), runs.cend(),
                           [](const QGlyphRun &run) { return run.glyphIndexes().contains(0u); });
    };
    QList<qsizetype> missing;
    if (!hasEmptyBox(layout.glyphRuns()))
        return missing;
    const QString &shaped = layout.text();
    for (qsizetype at = 0; at < shaped.size();) {
        const bool pair = shaped.at(at).isHighSurrogate() && at + 1 < shaped.size()
            && shaped.at(at + 1).isLowSurrogate();
        const qsizetype length = pair ? 2 : 1;
        const char32_t c = pair ? QChar::surrogateToUcs4(shaped.at(at), shaped.at(at + 1))
                                : shaped.at(at).unicode();
        if (marksThePaper(c) && hasEmptyBox(layout.glyphRuns(int(at), int(length))))
            missing.append(from + at);
        at += length;
    }
    return missing;
}

} // namespace

QtPrinterPort QtPrinterPort::forDefaultPrinter() { return {Target::DefaultPrinter, {}, {}}; }

QtPrinterPort QtPrinterPort::forPdf(const QString &fileName, const QPageLayout &page)
{
    return {Target::PdfFile, fileName, page};
}

QtPrinterPort QtPrinterPort::forPage(const QPageLayout &page) { return {Target::Memory, {}, page}; }

QtPrinterPort QtPrinterPort::forView(const QPageLayout &page) { return {Target::View, {}, page}; }

QtPrinterPort::QtPrinterPort(Target target, QString pdfFileName, QPageLayout pdfPage)
    : m_target(target)
    , m_pdfFileName(std::move(pdfFileName))
    , m_pdfPage(std::move(pdfPage))
{
}

QtPrinterPort::QtPrinterPort(QtPrinterPort &&) noexcept = default;
QtPrinterPort &QtPrinterPort::operator=(QtPrinterPort &&) noexcept = default;
QtPrinterPort::~QtPrinterPort() = default;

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

const QStringList &QtPrinterPort::fixedPitchFaces()
{
    // Liberation Mono is installed with the program and has every Latin
    // letter; the others are the fixed-pitch faces a Debian desktop most often
    // has, in the order they cover the most scripts.
    static const QStringList faces{u"Liberation Mono"_s, u"DejaVu Sans Mono"_s,
                                   u"Noto Mono"_s,       u"Nimbus Mono PS"_s,
                                   u"FreeMono"_s,        u"Noto Sans Mono"_s};
    return faces;
}

bool QtPrinterPort::hasEqualAdvances(const QString &family)
{
    // Measured large and unhinted, so that a difference of a fraction of a
    // point shows. A letter the face lacks is drawn from a fallback face and
    // then rarely keeps the cell: that counts against the face too.
    for (const bool bold : {false, true}) {
        for (const bool italic : {false, true}) {
            QFont font(family);
            font.setPixelSize(200);
            font.setBold(bold);
            font.setItalic(italic);
            font.setKerning(false);
            font.setHintingPreference(QFont::PreferNoHinting);
            const QFontMetricsF metrics(font);
            const double cell = metrics.horizontalAdvance(u' ');
            if (cell <= 0)
                return false;
            for (char16_t c = 0x21; c < 0x7f; ++c) {
                if (std::abs(metrics.horizontalAdvance(QChar(c)) - cell) > cell * 1e-3)
                    return false;
            }
        }
    }
    return true;
}

std::optional<QString> QtPrinterPort::fixedPitchFamily(const QString &asked,
                                                       const QStringList &candidates)
{
    // Asked once for each face: the answer holds while the program runs.
    static QMutex guard;
    static QHash<QString, std::optional<QString>> chosen;
    const QString key = asked + u'\n' + candidates.join(u'\n');
    const QMutexLocker locked(&guard);
    if (const auto found = chosen.constFind(key); found != chosen.cend())
        return *found;
    std::optional<QString> family;
    // The face the will asks for, as the desktop resolves it ("Courier New" to
    // a metric-compatible face), if its columns are really even; else the
    // first face of the list that is installed and even. Never whatever the
    // desktop's monospace alias happens to name: some of those are
    // "dual-spacing" faces whose letters are not all one width.
    if (hasEqualAdvances(asked)) {
        family = asked;
    } else {
        const QStringList installed = QFontDatabase::families();
        for (const QString &candidate : candidates) {
            if (installed.contains(candidate, Qt::CaseInsensitive) && hasEqualAdvances(candidate)) {
                family = candidate;
                break;
            }
        }
    }
    chosen.insert(key, family);
    return family;
}

void QtPrinterPort::setFixedPitchFaces(QStringList faces)
{
    m_fixedPitchFaces = std::move(faces);
    m_font.reset();
}

QFont QtPrinterPort::paintingFont(const QString &family, double points, bool bold, bool italic,
                                  const QStringList &candidates)
{
    // Columns are counted in characters: a proportional face would scatter
    // them. Where no face with even columns is installed, the face asked for
    // is returned, and printLine refuses the will.
    QFont font(fixedPitchFamily(family, candidates).value_or(family));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    font.setKerning(false);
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

QtPrinterPort::Line QtPrinterPort::fitted(const QString &text) const
{
    // A view lays the same will out again on every key, and nearly all of its
    // lines are as they were: a line is decided by its text, its font and the
    // printable width alone, so one fitted before is taken as it was. Only
    // lines that fit are kept: a refused one also tells the view of the
    // paper's fault as it is fitted.
    if (m_target != Target::View)
        return fitting(text);
    struct Key {
        QString text;
        QString font;
        double width;
        bool operator==(const Key &) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key &key) const
        {
            return qHashMulti(0, key.text, key.font, key.width);
        }
    };
    // The lines of every will type on a paper or two; beyond that, the
    // lines of papers no longer shown are let go.
    constexpr std::size_t kept = 4096;
    static std::unordered_map<Key, Line, KeyHash> lines;
    Key key{text, m_font->key(), m_width};
    if (const auto found = lines.find(key); found != lines.end())
        return found->second;
    Line line = fitting(text);
    if (line.refused == Line::Refusal::None) {
        if (lines.size() >= kept)
            lines.clear();
        lines.emplace(std::move(key), line);
    }
    return line;
}

QtPrinterPort::Line QtPrinterPort::fitting(const QString &text) const
{
    Line line;
    line.text = paintedText(text);
    line.font = *m_font;
    const QString &painted = line.text;
    // Spaces mark nothing: those that end the line are not painted, and the
    // leading ones keep their natural width so that the text keeps its column.
    qsizetype end = painted.size();
    while (end > 0 && painted.at(end - 1) == u' ')
        --end;
    qsizetype indent = 0;
    while (indent < end && painted.at(indent) == u' ')
        ++indent;
    line.text.truncate(end);
    line.indent = indent;
    const QFontMetricsF metrics(line.font, m_writer.get());
    const double space = metrics.horizontalAdvance(u' ');
    line.spaceWidth = space;
    if (indent == end)
        return line;

    const double room = m_width - double(indent) * space;
    // Print refuses the line; a view shows it at the narrowest width, marked,
    // as far as it can reach the paper.
    const auto tooLong = [&](qsizetype fit, qsizetype reach) {
        // Where not even the will's own fixed lines would fit, the printer's
        // margins are at fault, not what was typed.
        if (const qsizetype columns = columnsThatFit(indent, space); columns < willColumns) {
            const QString fault
                = u"The printer's margins leave room for only %1 of the %2's %3 columns "
                  u"across the page: %4 cannot be printed legibly on this paper. Choose a "
                  u"printer or a paper with more room and print again."_s.arg(columns)
                      .arg(m_matter.noun)
                      .arg(willColumns)
                      .arg(m_matter.the());
            if (m_target != Target::View)
                throw Failure(fault);
            if (m_paperFault.isEmpty())
                m_paperFault = fault;
        }
        if (m_target != Target::View)
            throw LineTooLong(text, fit);
        line.refused = Line::Refusal::TooLong;
        line.charactersThatFit = fit;
        line.condensed = narrowestWidth;
        line.text.truncate(reach);
        return line;
    };
    if (room <= 0)
        return tooLong(space > 0 ? qsizetype(m_width / space) : 0, end);

    // Only what can reach the paper is measured, with room to spare for
    // characters narrower than a cell: a name of a million characters is
    // refused as quickly as one of a hundred.
    const double cell = metrics.horizontalAdvance(u'M');
    const qsizetype reach
        = cell > 0 ? qsizetype(2 * room / (narrowestWidth * cell)) + 64 : end - indent;
    const qsizetype stop = std::min(end, indent + reach);
    // Every letter must reach the paper: one no font can draw would print as
    // an empty box, and a name with a box in it is not the name.
    if (QList<qsizetype> missing
        = undrawable(painted.left(stop), indent, line.font, m_writer.get());
        !missing.isEmpty()) {
        if (m_target != Target::View)
            throw UnprintableCharacters(text, std::move(missing));
        line.refused = Line::Refusal::Undrawable;
        line.undrawable = std::move(missing);
    }
    // Most lines fit as they are: measured whole once, they need nothing more.
    if (stop == end
        && metrics.horizontalAdvance(painted.mid(indent, end - indent)) <= room * (1 + 1e-9))
        return line;
    // The characters from the indent on whose natural width stays within the
    // given width, each measured in the line's own font and its fallbacks, so
    // that a wide character of another script counts as wide as it prints.
    const auto fitting = [&](double width) {
        double natural = 0;
        qsizetype at = indent;
        while (at < stop) {
            const qsizetype length = painted.at(at).isHighSurrogate() && at + 1 < end ? 2 : 1;
            natural += metrics.horizontalAdvance(painted.mid(at, length));
            if (natural > width)
                break;
            at += length;
        }
        return at;
    };
    const qsizetype fit = fitting(room / narrowestWidth);
    if (fit < end)
        return tooLong(fit, stop);

    // The line as it is shaped decides, joined letters and all.
    const double natural = metrics.horizontalAdvance(painted.mid(indent, end - indent));
    if (natural <= room * (1 + 1e-9))
        return line;
    line.condensed = room / natural;
    if (line.condensed < narrowestWidth) {
        // Shaping made the line wider than its characters one by one: as
        // many of them fit as their share of the room.
        qsizetype shapedFit
            = indent + qsizetype(double(end - indent) * line.condensed / narrowestWidth);
        if (painted.at(shapedFit).isLowSurrogate())
            --shapedFit;
        return tooLong(shapedFit, end);
    }
    return line;
}

qsizetype QtPrinterPort::columnsThatFit(qsizetype indent, double space) const
{
    if (space <= 0)
        return 0;
    // Leading spaces keep their width; the rest may be condensed.
    const qsizetype natural = qsizetype(m_width / space);
    if (natural <= indent)
        return natural;
    return indent + qsizetype((m_width - double(indent) * space) / (space * narrowestWidth));
}

void QtPrinterPort::printLine(const QString &text)
{
    if (!m_open)
        openDocument();
    if (!m_font) {
        // Sized in the paper's dots, so that a painter scaled to any screen
        // draws it exactly as the paper has it.
        if (!fixedPitchFamily(m_family, m_fixedPitchFaces)) {
            if (m_target != Target::View) {
                closeDocument();
                throw NoFixedPitchFace();
            }
            m_noFixedPitchFace = true;
        }
        m_font = paintingFont(m_family, m_points, m_bold, m_italic, m_fixedPitchFaces);
        m_font->setPixelSize(qRound(m_points * resolution / 72.0));
    }
    try {
        m_pages.last().append(fitted(text));
    } catch (const Failure &) {
        // Nothing of the document has gone anywhere; it is dropped whole, and
        // the next line opens a new one.
        closeDocument();
        throw;
    }
}

void QtPrinterPort::newPage()
{
    if (!m_open)
        openDocument();
    m_pages.append(Page{});
}

void QtPrinterPort::openDocument()
{
    closeDocument();
    // The queue is found and asked for its paper once, before anything is
    // sent: a printer that cannot take the job is found out here, and the
    // width a line may take is known from the first line on.
    QPageLayout page = m_pdfPage;
    if (m_target == Target::DefaultPrinter) {
        m_job = std::make_unique<PrintJob>(m_matter);
        QEventLoop waiting;
        std::optional<QString> failure;
        QObject::connect(m_job.get(), &PrintJob::paperKnown, &waiting,
                         [&](const QPageLayout &known) {
                             page = known;
                             waiting.quit();
                         });
        QObject::connect(m_job.get(), &PrintJob::finished, &waiting,
                         [&](PrintJob::Outcome, const QString &message) {
                             failure = message;
                             waiting.quit();
                         });
        m_job->start();
        waiting.exec();
        if (failure) {
            m_job.reset();
            throw Failure(*failure);
        }
    }
    // The will is painted into memory only.
    m_buffer = std::make_unique<QBuffer>();
    m_buffer->open(QIODevice::WriteOnly);
    m_writer = std::make_unique<QPdfWriter>(m_buffer.get());
    m_writer->setResolution(resolution);
    m_writer->setTitle(m_matter.jobTitle.toString());
    m_writer->setPageLayout(page);
    m_width = page.paintRectPixels(resolution).width();
    m_pages = {Page{}};
    m_open = true;
}

void QtPrinterPort::closeDocument()
{
    m_open = false;
    m_noFixedPitchFace = false;
    m_paperFault.clear();
    m_pages.clear();
    m_writer.reset();
    m_buffer.reset();
    m_job.reset();
}

void QtPrinterPort::endDocument()
{
    if (!m_open)
        openDocument();
    // Whatever happens from here on, the next line opens a new document.
    const QList<Page> pages = std::exchange(m_pages, {});
    const std::unique_ptr<PrintJob> job = std::move(m_job);
    const std::unique_ptr<QBuffer> buffer = std::move(m_buffer);
    const std::unique_ptr<QPdfWriter> writer = std::move(m_writer);
    m_open = false;

    if (m_target == Target::View) {
        // A view shows even a page too tight to print legibly, as tight as
        // the paper would have it.
        QList<Page> placed = pages;
        place(*writer, placed);
        QString fault = std::exchange(m_paperFault, {});
        if (fault.isEmpty()) {
            try {
                checkSpacing(*writer, pages);
            } catch (const Failure &failure) {
                fault = failure.message();
            }
        }
        m_layout = {writer->pageLayout(), resolution, placed,
                    !std::exchange(m_noFixedPitchFace, false), fault};
        return;
    }
    checkSpacing(*writer, pages);
    paint(*writer, pages);
    switch (m_target) {
    case Target::DefaultPrinter: {
        QEventLoop waiting;
        PrintJob::Outcome outcome = PrintJob::Outcome::NotPrinted;
        QString message;
        QObject::connect(job.get(), &PrintJob::finished, &waiting,
                         [&](PrintJob::Outcome result, const QString &words) {
                             outcome = result;
                             message = words;
                             waiting.quit();
                         });
        job->send(buffer->data());
        waiting.exec();
        if (outcome == PrintJob::Outcome::NotKnown)
            throw PerhapsPrinted(message);
        if (outcome != PrintJob::Outcome::Printed)
            throw Failure(message);
        return;
    }
    case Target::Memory:
        m_document = buffer->data();
        return;
    case Target::PdfFile:
    case Target::View:
        break;
    }
    QFile file(m_pdfFileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(buffer->data()) != buffer->size() || !file.flush())
        throw Failure(u"%1 could not be written to the file \"%2\"."_s.arg(m_matter.theAtStart(),
                                                                          m_pdfFileName));
}

QByteArray QtPrinterPort::takeDocument() { return std::exchange(m_document, {}); }

void QtPrinterPort::checkSpacing(QPdfWriter &writer, const QList<Page> &pages) const
{
    const double height = writer.pageLayout().paintRectPixels(resolution).height();
    for (const Page &page : pages) {
        if (page.size() < 2)
            continue;
        double advances = 0;
        double narrowest = 0;
        for (qsizetype i = 0; i + 1 < page.size(); ++i) {
            const double spacing = QFontMetricsF(page.at(i).font, &writer).lineSpacing();
            advances += spacing;
            narrowest = narrowest == 0 ? spacing : std::min(narrowest, spacing);
        }
        const QFontMetricsF last(page.last().font, &writer);
        const double room = height - last.ascent() - last.descent();
        if (advances * tightestSpacing <= room)
            continue;
        const qsizetype fit = room <= 0 ? 0 : qsizetype(room / (narrowest * tightestSpacing)) + 1;
        throw Failure(u"The printer's margins leave room for only %1 of the page's %2 lines: %3 "
                      u"cannot be printed legibly on this paper. Choose a printer or a paper with "
                      u"more room and print again."_s.arg(std::min(fit, page.size() - 1))
                          .arg(page.size())
                          .arg(m_matter.the()));
    }
}

PaperLayout QtPrinterPort::takeLayout() { return std::exchange(m_layout, {}); }

void QtPrinterPort::place(QPdfWriter &writer, QList<Page> &pages)
{
    const double height = writer.pageLayout().paintRectPixels(writer.resolution()).height();
    for (Page &page : pages) {
        if (page.isEmpty())
            continue;
        // Each line is as high as its font; the last must end inside the page.
        double advances = 0;
        for (qsizetype i = 0; i + 1 < page.size(); ++i)
            advances += QFontMetricsF(page.at(i).font, &writer).lineSpacing();
        const QFontMetricsF last(page.last().font, &writer);
        const double room = height - last.ascent() - last.descent();
        const double squeeze = advances > room && advances > 0 ? room / advances : 1.0;

        double top = 0;
        for (Line &line : page) {
            const QFontMetricsF metrics(line.font, &writer);
            line.baseline = top + metrics.ascent();
            top += metrics.lineSpacing() * squeeze;
        }
    }
}

void QtPrinterPort::paintLine(QPainter &painter, const PaperLine &line)
{
    painter.setFont(line.font);
    if (line.condensed == 1.0) {
        painter.drawText(QPointF(0, line.baseline), line.text);
        return;
    }
    // Narrowed from the first character after the leading spaces, in height
    // and face as it is.
    painter.drawText(QPointF(0, line.baseline), line.text.left(line.indent));
    painter.save();
    painter.translate(line.spaceWidth * double(line.indent), line.baseline);
    painter.scale(line.condensed, 1);
    painter.drawText(QPointF(0, 0), line.text.mid(line.indent));
    painter.restore();
}

void QtPrinterPort::paintPage(QPainter &painter, const QList<PaperLine> &page)
{
    // Left to right whatever the script of a name, so leading spaces keep
    // their columns.
    painter.setLayoutDirection(Qt::LeftToRight);
    painter.setPen(Qt::black);
    for (const PaperLine &line : page)
        paintLine(painter, line);
}

void QtPrinterPort::paint(QPdfWriter &writer, const QList<Page> &pages) const
{
    QList<Page> placed = pages;
    place(writer, placed);
    QPainter painter;
    if (!painter.begin(&writer))
        throw Failure(u"%1 could not be laid out for printing."_s.arg(m_matter.theAtStart()));
    for (qsizetype index = 0; index < placed.size(); ++index) {
        if (index > 0 && !writer.newPage()) {
            painter.end();
            throw Failure(u"A new page of %1 could not be started."_s.arg(m_matter.the()));
        }
        paintPage(painter, placed.at(index));
    }
    if (!painter.end())
        throw Failure(u"%1 could not be finished for printing."_s.arg(m_matter.theAtStart()));
}

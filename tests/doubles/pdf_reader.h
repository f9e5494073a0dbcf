/*
 * Runs mutool on a PDF and rebuilds printed lines from the single characters it reports. The XML
 * is read in one pass: a page element opens a page, a font element sets the face and size for the
 * characters after it, and each character is filed under its baseline. When a page is complete,
 * its baselines become lines sorted by x, so the order of drawing does not matter.
 */
#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QXmlStreamReader>

#include <algorithm>
#include <map>

/// The text of a PDF as the paper shows it, read back with mupdf's structured
/// text: each printed line with its position, face and size.
struct PdfLine {
    QString text; ///< every character drawn, spaces included, left to right
    double left = 0; ///< of the first character, in points
    double baseline = 0;
    double top = 0; ///< of the highest character box
    double bottom = 0; ///< of the lowest character box
    double right = 0;
    QString font; ///< of the first character that is not a space
    double size = 0;
    QList<double> advances; ///< x distance from each character to the next
};

struct PdfPage {
    double width = 0;
    double height = 0;
    QList<PdfLine> lines; ///< top to bottom
};

inline QList<PdfPage> readPdf(const QString &fileName, QString *error = nullptr)
{
    QProcess mutool;
    mutool.start(QStringLiteral("mutool"),
                 {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-F"),
                  QStringLiteral("stext"), QStringLiteral("-o"), QStringLiteral("-"), fileName});
    // Also taken when mutool cannot be started or runs past a minute; the error text is whatever
    // it wrote to standard error, which may be empty.
    if (!mutool.waitForFinished(60000) || mutool.exitCode() != 0) {
        if (error)
            *error = QString::fromLocal8Bit(mutool.readAllStandardError());
        return {};
    }
    QList<PdfPage> pages;
    struct Char {
        double x, y, top, bottom, right;
        QString c, font;
        double size;
    };
    // Keyed by baseline in hundredths of a point, so y 71.996 and 72.004 both fall under 7200 and
    // form one line. The map's ascending keys give the lines their top-to-bottom order.
    std::map<long, QList<Char>> byBaseline;
    QString font;
    double size = 0;
    // Appends to the last page, so it must run before the next page is added.
    const auto finishPage = [&] {
        for (auto &[key, chars] : byBaseline) {
            std::sort(chars.begin(), chars.end(),
                      [](const Char &a, const Char &b) { return a.x < b.x; });
            PdfLine line;
            line.left = chars.first().x;
            line.baseline = chars.first().y;
            line.top = chars.first().top;
            line.bottom = chars.first().bottom;
            for (qsizetype i = 0; i < chars.size(); ++i) {
                const Char &c = chars.at(i);
                line.text += c.c;
                line.top = std::min(line.top, c.top);
                line.bottom = std::max(line.bottom, c.bottom);
                line.right = std::max(line.right, c.right);
                // A line of spaces alone keeps an empty font and size 0.
                if (line.font.isEmpty() && !c.c.trimmed().isEmpty()) {
                    line.font = c.font;
                    line.size = c.size;
                }
                if (i + 1 < chars.size())
                    line.advances.append(chars.at(i + 1).x - c.x);
            }
            pages.last().lines.append(line);
        }
        byBaseline.clear();
    };

    QXmlStreamReader xml(mutool.readAllStandardOutput());
    while (!xml.atEnd()) {
        // False at an end tag too, so the loop goes on until the document ends or the XML proves
        // malformed.
        if (!xml.readNextStartElement())
            continue;
        const auto attributes = xml.attributes();
        if (xml.name() == QLatin1String("page")) {
            if (!pages.isEmpty())
                finishPage();
            pages.append({attributes.value(QStringLiteral("width")).toDouble(),
                          attributes.value(QStringLiteral("height")).toDouble(),
                          {}});
        } else if (xml.name() == QLatin1String("font")) {
            font = attributes.value(QStringLiteral("name")).toString();
            size = attributes.value(QStringLiteral("size")).toDouble();
        } else if (xml.name() == QLatin1String("char")) {
            // Four corners as x y pairs, upper left, upper right, lower left, lower right: index 1
            // is the top, 2 the right edge, 7 the bottom.
            const QList<QStringView> quad
                = attributes.value(QStringLiteral("quad")).split(QLatin1Char(' '));
            const double y = attributes.value(QStringLiteral("y")).toDouble();
            byBaseline[std::lround(y * 100)].append(
                {attributes.value(QStringLiteral("x")).toDouble(), y, quad.at(1).toDouble(),
                 quad.at(7).toDouble(), quad.at(2).toDouble(),
                 attributes.value(QStringLiteral("c")).toString(), font, size});
        }
    }
    // No page element follows the last page to finish it.
    if (!pages.isEmpty())
        finishPage();
    return pages;
}

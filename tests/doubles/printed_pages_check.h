#pragma once

#include "pdf_reader.h"
#include "will_document.h"

#include <QTest>

// Checks a PDF against the composed will it was printed from, as paper would
// show it: the page count; on every page each visible line in its place,
// counted in lines, with its columns, face and size; the footer last; every
// character inside the printable area. A line too wide for the printable area
// at its natural width must be condensed just enough to end at its right edge,
// from its first character after the leading spaces on, at its full height.

inline QString withoutTrailingSpaces(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

/// Points per character of the fixed-pitch face (1229 of its 2048 units to
/// the em), and the height of its character boxes, at the given size.
inline double cellWidth(double points) { return points * 1229 / 2048; }
inline double boxHeight(double points) { return points * 1.1328125; }

inline qsizetype leadingSpaces(const QString &text)
{
    qsizetype count = 0;
    while (count < text.size() && text.at(count) == u' ')
        ++count;
    return count;
}

/// Whether the line's characters from the given one on stand one fixed pitch
/// apart.
inline bool evenlySpaced(const PdfLine &line, qsizetype from)
{
    for (qsizetype i = from; i < line.advances.size(); ++i) {
        if (qAbs(line.advances.at(i) - line.advances.at(from)) >= 0.01)
            return false;
    }
    return true;
}

inline void checkPrintedPages(const QList<PdfPage> &printed, const QList<ComposedPage> &expected,
                              double margin)
{
    QCOMPARE(printed.size(), expected.size());
    for (qsizetype p = 0; p < expected.size(); ++p) {
        const PdfPage &page = printed.at(p);
        struct Visible {
            qsizetype number; // from 0
            ComposedLine line;
        };
        QList<Visible> visible;
        for (qsizetype n = 0; n < expected.at(p).size(); ++n) {
            if (!expected.at(p).at(n).text.trimmed().isEmpty())
                visible.append({n, expected.at(p).at(n)});
        }
        QList<PdfLine> lines;
        for (const PdfLine &line : page.lines) {
            if (!line.text.trimmed().isEmpty())
                lines.append(line);
        }
        QCOMPARE(lines.size(), visible.size());
        QCOMPARE(visible.last().number, expected.at(p).size() - 1); // the footer is the last line

        // Lines below the title are evenly spaced, one pitch a line: the line
        // numbers of the will are where counting puts them.
        qsizetype first = 0;
        while (visible.at(first).line.style == LineStyle::Heading || visible.at(first).number < 4)
            ++first;
        const double pitch = (lines.last().baseline - lines.at(first).baseline)
            / double(visible.last().number - visible.at(first).number);
        QVERIFY2(pitch > 11.0 && pitch < 15.0, qPrintable(QString::number(pitch)));

        for (qsizetype i = 0; i < lines.size(); ++i) {
            const PdfLine &line = lines.at(i);
            const ComposedLine &want = visible.at(i).line;
            const QString where = QStringLiteral("page %1 line %2: %3")
                                      .arg(p + 1)
                                      .arg(visible.at(i).number + 1)
                                      .arg(want.text);
            QCOMPARE(withoutTrailingSpaces(line.text), withoutTrailingSpaces(want.text));
            QVERIFY2(qAbs(line.left - margin) < 0.5, qPrintable(where));
            if (i >= first) {
                const double at = lines.at(first).baseline
                    + pitch * double(visible.at(i).number - visible.at(first).number);
                QVERIFY2(qAbs(line.baseline - at) < 0.05, qPrintable(where));
            }
            // Inside the printable area.
            QVERIFY2(line.top >= margin - 0.5, qPrintable(where));
            QVERIFY2(line.bottom <= page.height - margin + 0.5, qPrintable(where));
            QVERIFY2(line.right <= page.width - margin + 0.5, qPrintable(where));
            const double points = want.style == LineStyle::Heading ? 13.5 : 12.0;
            const qsizetype indent = leadingSpaces(want.text);
            const double natural
                = cellWidth(points) * double(withoutTrailingSpaces(want.text).size());
            if (natural <= page.width - 2 * margin) {
                // A fixed pitch: every character cell the same width.
                QVERIFY2(evenlySpaced(line, 0), qPrintable(where));
                QCOMPARE(line.size, points);
            } else {
                // Condensed: the leading spaces at their width, so the text
                // starts in its column; the rest evenly narrowed, just enough
                // to end at the right edge; the characters as high as ever.
                for (qsizetype c = 0; c < indent; ++c)
                    QVERIFY2(qAbs(line.advances.at(c) - cellWidth(points)) < 0.01,
                             qPrintable(where));
                QVERIFY2(evenlySpaced(line, indent), qPrintable(where));
                QVERIFY2(line.right >= page.width - margin - 0.5, qPrintable(where));
                QVERIFY2(qAbs(line.bottom - line.top - boxHeight(points)) < 0.01,
                         qPrintable(where));
            }
            switch (want.style) {
            case LineStyle::Heading:
                QCOMPARE(line.font, QStringLiteral("LiberationMono-BoldItalic"));
                break;
            case LineStyle::Name:
                QCOMPARE(line.font, QStringLiteral("LiberationMono-Bold"));
                break;
            case LineStyle::Body:
                QCOMPARE(line.font, QStringLiteral("LiberationMono"));
                break;
            }
        }
    }
}

#pragma once

#include "pdf_reader.h"
#include "will_document.h"

#include <QTest>

// Checks a PDF against the composed will it was printed from, as paper would
// show it: the page count; on every page each visible line in its place,
// counted in lines, with its columns, face and size; the footer last; every
// character inside the printable area.

inline QString withoutTrailingSpaces(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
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
            // A fixed pitch: every character cell the same width.
            for (const double advance : line.advances)
                QVERIFY2(qAbs(advance - line.advances.first()) < 0.01, qPrintable(where));
            switch (want.style) {
            case LineStyle::Heading:
                QCOMPARE(line.font, QStringLiteral("LiberationMono-BoldItalic"));
                QCOMPARE(line.size, 13.5);
                break;
            case LineStyle::Name:
                QCOMPARE(line.font, QStringLiteral("LiberationMono-Bold"));
                QCOMPARE(line.size, 12.0);
                break;
            case LineStyle::Body:
                QCOMPARE(line.font, QStringLiteral("LiberationMono"));
                QCOMPARE(line.size, 12.0);
                break;
            }
        }
    }
}

#pragma once

#include "failure.h"
#include "print_run.h"
#include "printer_port.h"

#include <QMetaType>
#include <QStringList>

#include <optional>

/// A printer port that writes down every operation it is sent, and the font
/// state each line was printed in. It can be told to fail at one operation.
class RecordingPrinter final : public PrinterPort {
public:
    struct PrintedLine {
        QString text;
        bool bold;
        bool italic;
        double points;
        int page; ///< from 1, within its document
    };

    QStringList operations;
    QList<PrintedLine> lines;
    int documentsEnded = 0;
    std::optional<int> failAt; ///< index into operations of the one that fails
    /// Whether that failure leaves it unknown if the will was printed.
    bool failsPerhapsPrinted = false;
    /// Lines longer than this many characters are refused as too long for the paper.
    std::optional<qsizetype> charactersThatFit;
    QString failure = QStringLiteral("The printer is out of paper.");

    void setFontName(const QString &name) override
    {
        record(QStringLiteral("font ") + name);
        m_font = name;
    }
    void setFontSize(double points) override
    {
        record(QStringLiteral("size ") + QString::number(points));
        m_points = points;
    }
    void setBold(bool on) override
    {
        record(on ? QStringLiteral("bold on") : QStringLiteral("bold off"));
        m_bold = on;
    }
    void setItalic(bool on) override
    {
        record(on ? QStringLiteral("italic on") : QStringLiteral("italic off"));
        m_italic = on;
    }
    void printLine(const QString &text) override
    {
        if (charactersThatFit && text.size() > *charactersThatFit)
            throw LineTooLong(text, *charactersThatFit);
        record(QStringLiteral("line ") + text);
        lines.append({text, m_bold, m_italic, m_points, m_page});
    }
    void newPage() override
    {
        record(QStringLiteral("new page"));
        ++m_page;
    }
    void endDocument() override
    {
        record(QStringLiteral("end document"));
        ++documentsEnded;
        m_page = 1;
    }

    /// The lines of one page, from 1.
    QList<PrintedLine> page(int number) const
    {
        QList<PrintedLine> result;
        for (const PrintedLine &line : lines)
            if (line.page == number)
                result.append(line);
        return result;
    }

private:
    void record(const QString &operation)
    {
        if (failAt && *failAt == operations.size()) {
            failAt.reset();
            if (failsPerhapsPrinted)
                throw PerhapsPrinted(failure);
            throw Failure(failure);
        }
        operations.append(operation);
    }

    QString m_font;
    double m_points = 0;
    bool m_bold = false;
    bool m_italic = false;
    int m_page = 1;
};

Q_DECLARE_METATYPE(LineStyle)

/// The style a recorded line was printed in, from the font state it was
/// printed with; a state that is none of the three gives LineStyle(-1).
inline LineStyle printedStyle(const RecordingPrinter::PrintedLine &line)
{
    if (line.bold && line.italic && line.points == 13.5)
        return LineStyle::Heading;
    if (line.bold && !line.italic && line.points == 12)
        return LineStyle::Name;
    if (!line.bold && !line.italic && line.points == 12)
        return LineStyle::Body;
    return LineStyle(-1);
}

/// The reference font of every data-entry window's hidden box.
class FixedReferenceFont final : public ReferenceFontSource {
public:
    QString referenceFontName() const override { return QStringLiteral("Courier New"); }
    double referenceFontSize() const override { return 12; }
};

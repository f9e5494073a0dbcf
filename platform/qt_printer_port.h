#pragma once

#include "printer_port.h"

#include <QFont>
#include <QList>
#include <QPageLayout>

#include <optional>

class QFontMetricsF;
class QPrinter;

/// The printer port on Qt's print support. A document's lines are kept until
/// its end and then painted page by page, each page exactly as its lines were
/// sent: lines are placed by counting them, columns by the leading spaces in
/// the fixed-pitch face. The port never breaks a page by itself; a page whose
/// lines at their natural spacing would run past the printable area has its
/// spacing tightened evenly (never its font size) so that they all fit.
class QtPrinterPort final : public PrinterPort {
public:
    /// Prints on the desktop's default printer, on its own paper and margins.
    static QtPrinterPort forDefaultPrinter();
    /// Writes each document as a PDF file on the given page, the same painting
    /// as on paper. Each document overwrites the file.
    static QtPrinterPort forPdf(const QString &fileName, const QPageLayout &page);

    void setFontName(const QString &name) override;
    void setFontSize(double points) override;
    void setBold(bool on) override;
    void setItalic(bool on) override;
    void printLine(const QString &text) override;
    void newPage() override;
    void endDocument() override;

    /// The font a line in the given style is painted in: the named face if it
    /// has a fixed pitch, else the system's fixed-pitch face.
    static QFont paintingFont(const QString &family, double points, bool bold, bool italic);
    /// The text as painted: every control character (a line break typed into a
    /// name, a tab) becomes a space, so that a line never takes more than one
    /// line of the page.
    static QString paintedText(const QString &text);

    /// The part of a line's text that can reach the paper: everything up to
    /// well past the right edge of a line of the given width.
    static QString withinPaper(const QString &text, double width, const QFontMetricsF &metrics);

private:
    struct Line {
        QString text;
        QFont font;
    };
    using Page = QList<Line>;

    QtPrinterPort(QString pdfFileName, QPageLayout pdfPage);
    void openDocument();
    void paint(QPrinter &printer, const QList<Page> &pages);

    QString m_pdfFileName; ///< empty: the default printer
    QPageLayout m_pdfPage;

    QString m_family;
    double m_points = 12;
    bool m_bold = false;
    bool m_italic = false;
    std::optional<QFont> m_font; ///< of the lines printed next, once resolved

    bool m_open = false;
    QList<Page> m_pages;
};

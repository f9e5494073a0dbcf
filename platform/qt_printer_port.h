#pragma once

#include "printer_port.h"
#include "printed_matter.h"

#include <QFont>
#include <QList>
#include <QPageLayout>

#include <memory>
#include <optional>

class PrintJob;
class QBuffer;
class QPainter;
class QPaintDevice;
class QPdfWriter;

/// A line of a will as it lies on its page.
struct PaperLine {
    /// Why Print would refuse the line; only a view of the will holds one.
    enum class Refusal { None, TooLong, Undrawable };

    QString text; ///< as painted, without the spaces that end it
    QFont font; ///< sized in the paper's dots
    qsizetype indent = 0; ///< leading spaces, never condensed
    double condensed = 1; ///< share of the natural width after the indent
    double baseline = 0; ///< in dots below the top of the printable area
    double spaceWidth = 0; ///< of one column, in dots
    Refusal refused = Refusal::None;
    qsizetype charactersThatFit = 0; ///< for a line too long
    QList<qsizetype> undrawable; ///< where the letters no font draws stand
};

/// A will laid out on its paper, page by page, exactly as it is printed.
struct PaperLayout {
    QPageLayout page;
    int resolution = 0; ///< dots per inch of the lines' measures
    QList<QList<PaperLine>> pages;
    /// False where no installed face keeps the columns even: Print refuses
    /// the will, and the lines are laid out in the face asked for.
    bool fixedPitch = true;
    /// Why Print would fail on this paper whatever was typed (margins too
    /// narrow for the will's columns, or too short for a page's lines), in
    /// Print's words; empty where the paper holds the will.
    QString paperFault;
};

/// The printer port on Qt's PDF writer and the print system. A document's
/// lines are kept until its end and then painted page by page, in memory, each
/// page exactly as its lines were sent: lines are placed by counting them,
/// columns by the leading spaces in the fixed-pitch face. The port never
/// breaks a page by itself; a page whose lines at their natural spacing would
/// run past the printable area has its spacing tightened evenly (never its
/// font size) so that they all fit. A line that would run past the right edge
/// is condensed, from its first character after the leading spaces, just
/// enough to end inside it; a line that would still not fit at the narrowest
/// legible width is refused with LineTooLong, and one holding a character no
/// installed font draws with UnprintableCharacters; a page whose lines could
/// only be fitted closer than a legible pitch is refused at the end of the
/// document, before anything is sent. Nothing of a will is ever written to a
/// file on its way to the printer.
class QtPrinterPort final : public PrinterPort {
public:
    /// The narrowest a line is condensed to, as a share of its natural width.
    /// At 0.6 a character of the 12-point fixed-pitch face is 4.3 points wide,
    /// some 17 characters to the inch: the condensed pitch that office printers
    /// have long used for text that must still be read, here at the full height
    /// and weight of the face. Any narrower and the strokes of m, w and the
    /// like in the bold face of a name start to run together. It lets the
    /// longest names met in practice, 77 characters on A4 and 83 on Letter,
    /// still print in their column.
    static constexpr double narrowestWidth = 0.6;

    /// The columns of the grid a will is laid out on: its fixed lines end by
    /// this column. A printable area that cannot hold them, even condensed to
    /// narrowestWidth past their leading spaces, is too narrow for any will,
    /// whatever was typed: a line refused there is the printer's failure.
    static constexpr int willColumns = 70;

    /// The title the print system shows for a will's job: never a name from it.
    static constexpr QStringView jobTitle = willMatter.jobTitle;

    /// The closest the lines of a page are set, as a share of the face's own
    /// line spacing. At 0.9 the descenders of one line still clear the capitals
    /// of the next in the 12-point face; closer, the lines of a name in bold
    /// touch the fixed words under it, and a reader can no longer tell which
    /// words a line holds.
    static constexpr double tightestSpacing = 0.9;

    /// Prints on the desktop's default printer, on its own paper and margins,
    /// and returns from the end of a document only once the will is printed.
    /// For a program without windows to keep alive; the windows print through
    /// a PrintJob and forPage.
    static QtPrinterPort forDefaultPrinter();
    /// Paints each document in memory on the given page, for takeDocument.
    static QtPrinterPort forPage(const QPageLayout &page);
    /// Lays each document out on the given page for a view of it, as it would
    /// be printed, and keeps the lines Print would refuse, marked, instead of
    /// refusing them: for takeLayout and paintPage.
    static QtPrinterPort forView(const QPageLayout &page);
    /// Writes each document as a PDF file on the given page, the same painting
    /// as on paper. Each document overwrites the file.
    static QtPrinterPort forPdf(const QString &fileName, const QPageLayout &page);

    /// What the port prints from now on, as its documents' titles, its job
    /// and its words about the paper name it; a will unless told.
    void setMatter(PrintedMatter matter) { m_matter = matter; }

    QtPrinterPort(QtPrinterPort &&) noexcept;
    QtPrinterPort &operator=(QtPrinterPort &&) noexcept;
    ~QtPrinterPort() override;

    void setFontName(const QString &name) override;
    void setFontSize(double points) override;
    void setBold(bool on) override;
    void setItalic(bool on) override;
    void printLine(const QString &text) override;
    void newPage() override;
    void endDocument() override;

    /// The fixed-pitch faces tried, in order, when the face a will asks for
    /// does not keep its columns even.
    static const QStringList &fixedPitchFaces();
    /// Whether every printable ASCII character of the face, as the desktop
    /// resolves its name, takes the same width, in each of its four styles.
    static bool hasEqualAdvances(const QString &family);
    /// The face a will asking for the given one is painted in: that face if
    /// its advances are equal, else the first installed candidate whose are;
    /// nothing if there is none.
    static std::optional<QString>
    fixedPitchFamily(const QString &asked, const QStringList &candidates = fixedPitchFaces());
    /// The faces this port falls back on, in place of fixedPitchFaces.
    void setFixedPitchFaces(QStringList faces);
    /// The font a line in the given style is painted in, in the face that
    /// fixedPitchFamily chooses (or the one asked for, where there is none).
    static QFont paintingFont(const QString &family, double points, bool bold, bool italic,
                              const QStringList &candidates = fixedPitchFaces());
    /// The text as painted: every control character (a line break typed into a
    /// name, a tab) becomes a space, so that a line never takes more than one
    /// line of the page.
    static QString paintedText(const QString &text);

    /// The PDF of the last document ended, for a port made with forPage.
    QByteArray takeDocument();
    /// The layout of the last document ended, for a port made with forView.
    PaperLayout takeLayout();

    /// Paints a page of a layout, its printable area's top left at the
    /// painter's origin, in the layout's dots: the one painting of a will,
    /// whether on paper or on the screen.
    static void paintPage(QPainter &painter, const QList<PaperLine> &page);
    /// Paints one line of a page, in the painter's pen.
    static void paintLine(QPainter &painter, const PaperLine &line);

private:
    using Line = PaperLine;
    using Page = QList<Line>;

    /// Where a document goes when it ends.
    enum class Target { DefaultPrinter, PdfFile, Memory, View };

    QtPrinterPort(Target target, QString pdfFileName, QPageLayout pdfPage);
    void openDocument();
    void closeDocument();
    /// The line as fitting lays it out, taken for a view from the lines
    /// fitted before where it was fitted already.
    Line fitted(const QString &text) const;
    Line fitting(const QString &text) const;
    /// How many columns of a line with the given leading spaces fit across
    /// the printable area, the rest condensed to narrowestWidth.
    qsizetype columnsThatFit(qsizetype indent, double space) const;
    void checkSpacing(QPdfWriter &writer, const QList<Page> &pages) const;
    static void place(QPdfWriter &writer, QList<Page> &pages);
    void paint(QPdfWriter &writer, const QList<Page> &pages) const;

    Target m_target;
    PrintedMatter m_matter = willMatter;
    QString m_pdfFileName;
    QPageLayout m_pdfPage;
    QByteArray m_document; ///< the last document ended, for the memory target
    PaperLayout m_layout; ///< the last document ended, for the view

    QString m_family;
    double m_points = 12;
    bool m_bold = false;
    bool m_italic = false;
    std::optional<QFont> m_font; ///< of the lines printed next, once resolved
    bool m_noFixedPitchFace = false; ///< in the view's document being laid out
    mutable QString m_paperFault; ///< in the view's document being laid out, found while fitting
    QStringList m_fixedPitchFaces = fixedPitchFaces();

    // The open document: the queue it goes to, and the PDF it is painted into.
    bool m_open = false;
    QList<Page> m_pages;
    std::unique_ptr<PrintJob> m_job; ///< for the default printer, from its paper on
    std::unique_ptr<QBuffer> m_buffer;
    std::unique_ptr<QPdfWriter> m_writer;
    double m_width = 0; ///< of the printable area, in the writer's units
};

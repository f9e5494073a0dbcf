#pragma once

#include "paper_marks.h"

#include <QWidget>

class PaperPage;

/// The pages of a will one under the other, painted by the paper's own
/// painting code, with the view's marks over them and the lines of the box
/// that has the keyboard outlined. Only the screen shows the marks.
class PaperPages final : public QWidget {
    Q_OBJECT

public:
    /// A mark as it is drawn, in dots from the top left of the printable area.
    struct PlacedMark {
        qsizetype mark; ///< index into the marks
        QRectF box;
        /// As drawn: the mark's sentence, or what it is shortened to; for a
        /// blank, its words in its place, or nothing there where they stand
        /// elsewhere; for a line cut off at the sheet's edge, an ellipsis.
        QString words;
        bool shortened = false; ///< its sentence found no room: it goes to the status line
    };

    explicit PaperPages(QWidget *parent = nullptr);

    /// The will as laid out, on a paper of the given size in dots whose
    /// printable area starts at origin, and its marks.
    void setWill(const PaperLayout &layout, const QList<PaperMark> &marks, QSizeF paper,
                 QPointF origin);
    /// What the pages are of, as their names begin ("Affidavit, page 1 of
    /// 2"); nothing for the will's own ("Page 1 of 3").
    void setDocumentName(const QString &name);
    /// Screen pixels for one of the layout's dots.
    void setScale(double scale);
    double scale() const { return m_scale; }
    /// Outlines these lines, as {page, line}, on the screen only.
    void setOutlined(const QList<std::pair<int, int>> &lines);

    /// Where each page stands, in this widget's pixels.
    QList<QRectF> pageRects() const;
    /// Where a line stands, in this widget's pixels.
    QRectF lineRect(int page, int line) const;
    /// Where a character of a line stands, in this widget's pixels: one past
    /// the line's end stands after its last letter.
    QRectF characterRect(int page, int line, int column) const;
    /// The line and column of a page nearest a point in this widget's pixels.
    std::pair<int, int> characterAt(int page, QPointF point) const;
    /// The pages as the keyboard and assistive technology meet them.
    const QList<PaperPage *> &pageObjects() const { return m_accessible; }
    /// Gives the keyboard to a page, its caret at a line and column as
    /// PaperPage::setCaretAt takes them; a page of -1 is the last. A page
    /// past either end leaves the keyboard where it is.
    void goTo(int page, int line, int column);
    /// The marks, page by page from the top, as the view set them.
    const QList<PaperMark> &marks() const { return m_marks; }
    /// The marks of a page as drawn at the present scale.
    QList<PlacedMark> placedMarks(int page) const;
    /// Where the will's letters stand on a page, in dots from the top left of
    /// its printable area: what no mark may cover.
    QList<QRectF> textRects(int page) const;
    /// The sheet of a page in dots from the top left of its printable area.
    QRectF sheet() const;

    /// Places a page's marks so that none covers the will's letters or
    /// another mark, or leaves the sheet. A blank's mark stands in its place,
    /// the spaces before the line's next letter, shortened there to a word
    /// where it must; else its place is tinted and its words stand in the
    /// nearest room. The other marks stand in the nearest room to their line
    /// that holds their sentence: the margins, the end of a short line, an
    /// empty line; where none near it does, a mark is shortened to the name
    /// of its box. A line too long to print is cut off before the sheet's
    /// edge, and the cut marked. The words are set in note, sized in dots.
    static QList<PlacedMark> placeMarks(const QList<PaperLine> &lines,
                                        const QList<PaperMark> &marks, int page, QRectF sheet,
                                        double printableWidth, const QFont &note);
    /// The face and size marks are written in on a page at a scale: some
    /// 11 pixels on the screen, never taller than the page's lines are apart.
    QFont noteFont(const QList<PaperLine> &lines) const;

    /// Pixels between pages, and round them: few, so that a page at a
    /// readable scale fits beside its window on a screen 1024 pixels wide.
    static constexpr int gap = 6;

signals:
    /// The caret of the page with the keyboard is at rect, in this widget's
    /// pixels: the view keeps it in sight.
    void caretMoved(QRect rect);
    /// The keyboard has gone to a page at the line given to goTo.
    void pageEntered(int page, int line);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void relayout();
    double printableWidth() const; ///< in dots
    void paintMarks(QPainter &painter, int page);

    PaperLayout m_layout;
    QString m_documentName;
    QList<PaperMark> m_marks;
    QSizeF m_paper; ///< in dots
    QPointF m_origin; ///< of the printable area, in dots
    double m_scale = 0.1;
    QList<std::pair<int, int>> m_outlined;
    QList<QList<PlacedMark>> m_placed; ///< page by page, at the present scale
    QList<PaperPage *> m_accessible;
};

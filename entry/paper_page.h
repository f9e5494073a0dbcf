#pragma once

#include <QStringList>
#include <QWidget>

class PaperPages;

/// A page of the view of a will as the keyboard and assistive technology
/// meet it: a read-only text of the page's lines, as they print, with a caret
/// the arrow keys move line by line and letter by letter, and the view's
/// marks of the page as objects of their own beside the lines they mark. It
/// lies over the page the view paints and draws only its caret.
class PaperPage final : public QWidget {
    Q_OBJECT

public:
    /// The page of the pages at index, from 0.
    PaperPage(int index, PaperPages *pages);

    int index() const { return m_index; }
    /// The page's lines as printed, one to a line; the caret stays on its
    /// line and column, as far as the new lines reach.
    void setLines(const QStringList &lines);
    const QStringList &lines() const { return m_lines; }
    /// The lines joined by line breaks: what a screen reader reads.
    const QString &text() const { return m_text; }
    /// What the view marks on the page, in words, one to a line.
    QString marks;

    /// The caret, as an offset into the text.
    int caret() const { return m_caret; }
    /// Moves the caret, telling assistive technology; kept within the text.
    void setCaret(int offset);
    /// The caret at a line and column, both kept within the page; a line of
    /// -1 is the last, a column of -1 the line's end.
    void setCaretAt(int line, int column);
    /// The line and column of an offset into the text.
    std::pair<int, int> lineAndColumn(int offset) const;
    int offsetOf(int line, int column) const;
    /// Where a character of the text stands, in this widget's pixels.
    QRect characterRect(int offset) const;
    /// The offset of the character nearest a point in this widget's pixels.
    int offsetAt(QPoint point) const;

    /// Lets assistive technology meet every PaperPage as a document with
    /// text, and every mark on it as a note.
    static void installAccessibility();

signals:
    /// The caret has moved: the view keeps it in sight.
    void caretMoved(QRect rect);
    /// The caret leaves the page for another: its line and column there, as
    /// setCaretAt takes them.
    void leaveFor(int page, int line, int column);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void moveCaret(int offset, bool keepGoal);

    const int m_index;
    const PaperPages &m_pages;
    QStringList m_lines;
    QString m_text;
    int m_caret = 0;
    int m_goalColumn = 0; ///< where up and down keep the caret, as far as a line reaches
};

/// A mark of the view on a page, where it is drawn, for assistive technology
/// alone: named by its box and what it says, described by its line.
class PaperPageMark final : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;
};

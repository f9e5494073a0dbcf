/*
 * Gives one page of the view a caret, and moves it by keyboard, mouse or assistive technology. The
 * caret is a single offset into the lines joined by line breaks; lineAndColumn and offsetOf
 * translate it, and PaperPages supplies the geometry in its own coordinates. Moves within the page
 * end in moveCaret, which repaints, tells assistive technology and emits caretMoved, while a key
 * that leads off the page only emits leaveFor and leaves this caret where it was.
 */
#include "paper_page.h"

#include "paper_pages.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

PaperPage::PaperPage(int index, PaperPages *pages)
    : QWidget(pages)
    , m_index(index)
    , m_pages(*pages)
{
    // Called for every page, but the factory is installed only the first time.
    installAccessibility();
    // The keyboard reaches a page by Tab, a click, or the view itself.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
}

void PaperPage::setLines(const QStringList &lines)
{
    // The place must be read before m_lines is replaced, since the old offset has a meaning only
    // in the old lines. The caret is then set directly, without caretMoved, so new text does not
    // scroll the view.
    const auto [line, column] = lineAndColumn(m_caret);
    m_lines = lines;
    m_text = lines.join(u'\n');
    m_caret = offsetOf(line, column);
    update();
}

std::pair<int, int> PaperPage::lineAndColumn(int offset) const
{
    int line = 0;
    int start = 0;
    for (; line < m_lines.size() - 1; ++line) {
        const int end = start + int(m_lines.at(line).size());
        if (offset <= end)
            break;
        start = end + 1;
    }
    return {line, std::max(0, offset - start)};
}

int PaperPage::offsetOf(int line, int column) const
{
    if (m_lines.isEmpty())
        return 0;
    line = line < 0 ? int(m_lines.size()) - 1 : std::min(line, int(m_lines.size()) - 1);
    int start = 0;
    for (int index = 0; index < line; ++index)
        start += int(m_lines.at(index).size()) + 1;
    const int length = int(m_lines.at(line).size());
    return start + (column < 0 ? length : std::min(column, length));
}

void PaperPage::setCaret(int offset) { moveCaret(offset, false); }

void PaperPage::setCaretAt(int line, int column) { moveCaret(offsetOf(line, column), false); }

void PaperPage::moveCaret(int offset, bool keepGoal)
{
    offset = std::clamp(offset, 0, int(m_text.size()));
    // Up and Down keep the goal, so a caret at column 20 that passes a line of 5 letters returns
    // to 20 on the next long line. This stands before the early return because Home or End must
    // reset the goal even when the caret is already there.
    if (!keepGoal)
        m_goalColumn = lineAndColumn(offset).second;
    if (offset == m_caret)
        return;
    m_caret = offset;
    update();
    QAccessibleTextCursorEvent moved(this, m_caret);
    QAccessible::updateAccessibility(&moved);
    emit caretMoved(characterRect(m_caret));
}

QRect PaperPage::characterRect(int offset) const
{
    const auto [line, column] = lineAndColumn(offset);
    // PaperPages answers in its own coordinates, and subtracting pos() makes them this widget's.
    // offsetAt adds pos() for the way back.
    return m_pages.characterRect(m_index, line, column).translated(-pos()).toAlignedRect();
}

int PaperPage::offsetAt(QPoint point) const
{
    const auto [line, column] = m_pages.characterAt(m_index, QPointF(point + pos()));
    return offsetOf(line, column);
}

void PaperPage::keyPressEvent(QKeyEvent *event)
{
    const auto [line, column] = lineAndColumn(m_caret);
    const bool control = event->modifiers() & Qt::ControlModifier;
    const int lastLine = std::max(0, int(m_lines.size()) - 1);
    switch (event->key()) {
    case Qt::Key_Up:
        if (line > 0)
            moveCaret(offsetOf(line - 1, m_goalColumn), true);
        else if (m_index > 0)
            emit leaveFor(m_index - 1, -1, m_goalColumn);
        break;
    case Qt::Key_Down:
        if (line < lastLine)
            moveCaret(offsetOf(line + 1, m_goalColumn), true);
        else
            emit leaveFor(m_index + 1, 0, m_goalColumn);
        break;
    case Qt::Key_Left:
        if (m_caret > 0)
            setCaret(m_caret - 1);
        else if (m_index > 0)
            emit leaveFor(m_index - 1, -1, -1);
        break;
    case Qt::Key_Right:
        if (m_caret < m_text.size())
            setCaret(m_caret + 1);
        else
            emit leaveFor(m_index + 1, 0, 0);
        break;
    case Qt::Key_Home:
        if (control)
            emit leaveFor(0, 0, 0);
        else
            setCaretAt(line, 0);
        break;
    case Qt::Key_End:
        if (control)
            emit leaveFor(-1, -1, -1);
        else
            setCaretAt(line, -1);
        break;
    case Qt::Key_PageUp:
        emit leaveFor(m_index - 1, 0, 0);
        break;
    case Qt::Key_PageDown:
        emit leaveFor(m_index + 1, 0, 0);
        break;
    default:
        // Zoom, F2 and Escape are the view's.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void PaperPage::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        setCaret(offsetAt(event->position().toPoint()));
    }
    // The view learns of the click too: the person has it now.
    event->ignore();
}

void PaperPage::paintEvent(QPaintEvent * /*event*/)
{
    // Only the screen shows where the keyboard is: the page framed, and the
    // caret before its character.
    if (!hasFocus())
        return;
    QPainter painter(this);
    const QColor keyboard = palette().color(QPalette::Highlight);
    painter.setPen(QPen(keyboard, 2));
    // The pen is 2 pixels wide, so the frame is drawn 1 pixel inside to keep its outer half from
    // being cut off.
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
    const QRect at = characterRect(m_caret);
    // At least 4 pixels high, so the caret can be seen even where the character's rectangle has no
    // height.
    painter.fillRect(QRect(at.left() - 1, at.top(), 2, std::max(at.height(), 4)), keyboard);
}

void PaperPage::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
    // A page the keyboard is sent to comes into sight; one that has it back
    // as its window is activated again leaves the view where the person
    // scrolled it.
    if (event->reason() != Qt::ActiveWindowFocusReason)
        emit caretMoved(characterRect(m_caret));
}

void PaperPage::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

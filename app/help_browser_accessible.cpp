/*
 * Lets a screen reader walk a HelpBrowser as one long text with its links as children.
 * installFactory() registers a factory with Qt, which then builds a HelpBrowserAccessible when a
 * browser's interface is asked for. Text offsets are positions in the browser's QTextDocument, and
 * the caret and selection are read from and written to the browser's own text cursor. Children are
 * kept as interface ids, and child() and childCount() call keepInStep() first, so that a changed
 * page discards the old links before an index is used.
 */
#include "help_browser_accessible.h"

#include "help_browser.h"
#include "help_link_accessible.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

using namespace Qt::StringLiterals;

namespace {

// Qt tries the names of an object's classes from its own upwards, so a subclass of HelpBrowser
// with no factory of its own ends up here too. A null result leaves the object to other factories.
QAccessibleInterface *helpBrowserFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("HelpBrowser") && object->isWidgetType())
        return new HelpBrowserAccessible(static_cast<HelpBrowser *>(object));
    return nullptr;
}

/// The marks a document keeps where a table or a cell begins and ends.
constexpr QChar frameStart(0xfdd0);
constexpr QChar frameEnd(0xfdd1);

} // namespace

// The role stays EditableText for a read-only page as well; state() is where the two are told
// apart.
HelpBrowserAccessible::HelpBrowserAccessible(HelpBrowser *browser)
    : QAccessibleWidget(browser, QAccessible::EditableText)
{
}

HelpBrowserAccessible::~HelpBrowserAccessible()
{
    // Qt's registry owns the link interfaces made in child(), so they are deleted through their
    // ids. Dropping the list alone would leave them registered.
    for (const QAccessible::Id id : std::as_const(m_links)) {
        if (id != 0)
            QAccessible::deleteAccessibleInterface(id);
    }
}

void HelpBrowserAccessible::installFactory()
{
    // Each HelpBrowser constructor calls this; the static's initialiser runs on the first call
    // alone, so the factory is registered once.
    static const bool installed = [] {
        QAccessible::installFactory(helpBrowserFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

HelpBrowser *HelpBrowserAccessible::browser() const { return static_cast<HelpBrowser *>(widget()); }

void HelpBrowserAccessible::keepInStep() const
{
    // m_linksFound starts at -1 and the browser's count at 0, so the first call fills the list
    // even if the page's text has not changed yet.
    if (m_linksFound == browser()->linksFound())
        return;
    for (const QAccessible::Id id : std::as_const(m_links)) {
        if (id != 0)
            QAccessible::deleteAccessibleInterface(id);
    }
    m_linksFound = browser()->linksFound();
    // One zero for each link: with 12 links on the page childCount() is 12 at once, though no link
    // interface has been made.
    m_links = QList<QAccessible::Id>(browser()->links().size(), 0);
}

void *HelpBrowserAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The caller receives an untyped pointer, so the cast to this exact base matters: with two
    // base classes, the text part does not begin where the object does.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State HelpBrowserAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = browser()->isReadOnly();
    state.editable = !state.readOnly;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

QString HelpBrowserAccessible::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Value)
        return browser()->toPlainText();
    return QAccessibleWidget::text(kind);
}

QAccessibleInterface *HelpBrowserAccessible::focusChild() const
{
    // The selection that marks a link stays when the browser loses the keyboard, so focusedLink()
    // alone does not prove that the link has the focus.
    if (const int link = browser()->focusedLink(); link >= 0 && browser()->hasFocus())
        return child(link);
    return QAccessibleWidget::focusChild();
}

QAccessibleInterface *HelpBrowserAccessible::childAt(int x, int y) const
{
    const int at = browser()->positionAt(browser()->viewport()->mapFromGlobal(QPoint(x, y)));
    if (at < 0)
        return nullptr;
    const QList<HelpBrowser::Link> &links = browser()->links();
    for (qsizetype index = 0; index < links.size(); ++index) {
        // The end is exclusive: a link with start 10 and end 14 holds positions 10 to 13, and a
        // hit on 14 belongs to whatever follows it.
        if (links.at(index).start <= at && at < links.at(index).end)
            return child(int(index));
    }
    return nullptr;
}

QAccessibleInterface *HelpBrowserAccessible::child(int index) const
{
    // Must come before the range check, which relies on the list's size, and before a link is
    // made, since the new link is stamped with m_linksFound and would be invalid from birth with
    // an old count.
    keepInStep();
    if (index < 0 || index >= m_links.size())
        return nullptr;
    QAccessible::Id &id = m_links[index];
    // Made on first request and then reused, so a client that asks twice for a link gets the same
    // object until the page changes.
    if (id == 0)
        id = QAccessible::registerAccessibleInterface(
            new HelpLinkAccessible(browser(), index, m_linksFound));
    return QAccessible::accessibleInterface(id);
}

int HelpBrowserAccessible::childCount() const
{
    keepInStep();
    return int(m_links.size());
}

int HelpBrowserAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const auto *link = dynamic_cast<const HelpLinkAccessible *>(child);
    // A link kept from an earlier page still has an index, but that index would now name a
    // different link, so it is refused.
    if (link == nullptr || link->browser() != browser() || !link->isValid())
        return -1;
    return link->index();
}

void HelpBrowserAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    const QTextCursor cursor = browser()->textCursor();
    if (selectionIndex == 0 && cursor.hasSelection()) {
        *startOffset = cursor.selectionStart();
        *endOffset = cursor.selectionEnd();
    } else {
        *startOffset = 0;
        *endOffset = 0;
    }
}

int HelpBrowserAccessible::selectionCount() const
{
    return browser()->textCursor().hasSelection() ? 1 : 0;
}

void HelpBrowserAccessible::addSelection(int startOffset, int endOffset)
{
    // The text has one selection at most: one added stands in its place.
    setSelection(0, startOffset, endOffset);
}

void HelpBrowserAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex != 0)
        return;
    QTextCursor cursor = browser()->textCursor();
    // Clearing collapses the selection onto the caret, which therefore stays where it was.
    cursor.clearSelection();
    browser()->setTextCursor(cursor);
}

void HelpBrowserAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    const int count = characterCount();
    QTextCursor cursor(browser()->document());
    // The first call sets the anchor and the second moves the caret, so the caret ends at
    // endOffset, even when that lies before startOffset. Both are clamped because QTextCursor
    // refuses a position outside the document: for a page reading "Hello", count is 5 and 0 to 5
    // are accepted.
    cursor.setPosition(qBound(0, startOffset, count));
    cursor.setPosition(qBound(0, endOffset, count), QTextCursor::KeepAnchor);
    browser()->setTextCursor(cursor);
}

int HelpBrowserAccessible::cursorPosition() const { return browser()->textCursor().position(); }

void HelpBrowserAccessible::setCursorPosition(int position)
{
    // A fresh cursor has no selection, so moving the caret this way also drops the current one,
    // and with it the mark of a focused link.
    QTextCursor cursor(browser()->document());
    cursor.setPosition(qBound(0, position, characterCount()));
    browser()->setTextCursor(cursor);
}

QString HelpBrowserAccessible::text(int startOffset, int endOffset) const
{
    const int count = characterCount();
    startOffset = qBound(0, startOffset, count);
    // The lower bound is startOffset, so a reversed range comes out empty: 8 and 3 become 8 and 8.
    endOffset = qBound(startOffset, endOffset, count);
    QTextCursor run(browser()->document());
    run.setPosition(startOffset);
    run.setPosition(endOffset, QTextCursor::KeepAnchor);
    // One character for each position, so that a link's place, a caret's
    // and a selection's stay where the text puts them: the breaks between
    // paragraphs and lines, and the marks around tables and their cells,
    // read as line breaks.
    QString text = run.selectedText();
    // Each mark is replaced one for one and none is removed, so the result has exactly endOffset -
    // startOffset characters.
    for (QChar &character : text) {
        if (character == QChar::ParagraphSeparator || character == QChar::LineSeparator
            || character == frameStart || character == frameEnd)
            character = u'\n';
    }
    return text;
}

void HelpBrowserAccessible::lineAround(int offset, int *startOffset, int *endOffset) const
{
    const int count = characterCount();
    offset = qBound(0, offset, count);
    // Starts from the whole paragraph with its closing break, which remains the answer when the
    // paragraph has no lines laid out.
    const QTextBlock block = browser()->document()->findBlock(offset);
    *startOffset = block.position();
    *endOffset = block.position() + block.length();
    if (const QTextLayout *layout = block.layout(); layout != nullptr && layout->lineCount() > 0) {
        const QTextLine line = layout->lineForTextPosition(offset - block.position());
        // A paragraph at 100 with 50 characters and a break has length 51. If its first line holds
        // 30 characters, offset 110 gives 100 to 130. Offset 140 is on the last line, whose end is
        // left at the block's, giving 130 to 151 so that the break is included. In the document's
        // last paragraph the final qMin cuts off that break.
        if (line.isValid() && line.lineNumber() < layout->lineCount() - 1) {
            *startOffset = block.position() + line.textStart();
            *endOffset = *startOffset + line.textLength();
        } else if (line.isValid()) {
            *startOffset = block.position() + line.textStart();
        }
    }
    *endOffset = qMin(*endOffset, count);
}

QString HelpBrowserAccessible::textBeforeOffset(int offset,
                                                QAccessible::TextBoundaryType boundaryType,
                                                int *startOffset, int *endOffset) const
{
    if (boundaryType != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textBeforeOffset(offset, boundaryType, startOffset,
                                                          endOffset);
    // Here -2 stands for the caret. It has to be replaced before lineAround(), which would clamp
    // it to 0 and answer for the first line.
    if (offset == -2)
        offset = cursorPosition();
    lineAround(offset, startOffset, endOffset);
    if (*startOffset == 0) {
        *endOffset = 0;
        return {};
    }
    lineAround(*startOffset - 1, startOffset, endOffset);
    return text(*startOffset, *endOffset);
}

QString HelpBrowserAccessible::textAfterOffset(int offset,
                                               QAccessible::TextBoundaryType boundaryType,
                                               int *startOffset, int *endOffset) const
{
    if (boundaryType != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textAfterOffset(offset, boundaryType, startOffset,
                                                         endOffset);
    if (offset == -2)
        offset = cursorPosition();
    lineAround(offset, startOffset, endOffset);
    if (*endOffset >= characterCount()) {
        *startOffset = *endOffset = characterCount();
        return {};
    }
    // The end is exclusive, so it is already the first position of the next line. The check above
    // keeps this from running at the end of the text, where the last line would be returned again.
    lineAround(*endOffset, startOffset, endOffset);
    return text(*startOffset, *endOffset);
}

QString HelpBrowserAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int *startOffset, int *endOffset) const
{
    // Lines as they are laid out in the window, not only as the page breaks
    // them: the other boundaries are the text's own.
    if (boundaryType != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
    if (offset == -2)
        offset = cursorPosition();
    lineAround(offset, startOffset, endOffset);
    return text(*startOffset, *endOffset);
}

int HelpBrowserAccessible::characterCount() const
{
    // The document ends with a paragraph break that holds no text.
    return browser()->document()->characterCount() - 1;
}

QRect HelpBrowserAccessible::characterRect(int offset) const
{
    const QRect place = browser()->textRect(offset, offset + 1);
    // textRect() clamps its range, so the offset at the end of the text yields an empty rectangle;
    // returning early keeps that from being mapped to a spot on the screen.
    if (place.isEmpty())
        return {};
    return {browser()->viewport()->mapToGlobal(place.topLeft()), place.size()};
}

int HelpBrowserAccessible::offsetAtPoint(const QPoint &point) const
{
    return browser()->positionAt(browser()->viewport()->mapFromGlobal(point));
}

void HelpBrowserAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    browser()->scrollToText(startIndex, endIndex);
}

QString HelpBrowserAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = offset;
    const QTextBlock block = browser()->document()->findBlock(offset);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        // A fragment is a run of one character format, so its bounds are the range the attributes
        // hold for. A paragraph break lies in no fragment: the loop then ends without a match,
        // leaving an empty range at offset and an empty string.
        if (offset < fragment.position() || offset >= fragment.position() + fragment.length())
            continue;
        *startOffset = fragment.position();
        *endOffset = fragment.position() + fragment.length();
        const QFont font = fragment.charFormat().font();
        QString attributes = u"font-family:\"%1\";"_s.arg(font.family());
        // The point size is -1 for a font sized in pixels, and the size is then left out. A bold
        // 10 point font adds font-size:10pt; and font-weight:bold; to the family.
        if (font.pointSizeF() > 0)
            attributes += u"font-size:%1pt;"_s.arg(font.pointSizeF());
        attributes += font.bold() ? u"font-weight:bold;"_s : u"font-weight:normal;"_s;
        attributes += font.italic() ? u"font-style:italic;"_s : u"font-style:normal;"_s;
        return attributes;
    }
    return {};
}

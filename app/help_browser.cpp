#include "help_browser.h"

#include "help_browser_accessible.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace {

/// Text of the page as it reads: on one line, without the marks that stand
/// for pictures.
QString readable(QString text)
{
    text.replace(QChar::ParagraphSeparator, u' ').replace(QChar::LineSeparator, u' ');
    text.remove(QChar::ObjectReplacementCharacter);
    return text.simplified();
}

} // namespace

HelpBrowser::HelpBrowser(QWidget *parent)
    : QTextBrowser(parent)
{
    HelpBrowserAccessible::installFactory();
    connect(this, &QTextEdit::textChanged, this, &HelpBrowser::pageTextChanged);
    connect(this, &QTextEdit::cursorPositionChanged, this, &HelpBrowser::keyboardMoved);
    connect(this, &QTextEdit::selectionChanged, this, &HelpBrowser::keyboardMoved);
}

const QList<HelpBrowser::Link> &HelpBrowser::links() const
{
    if (m_linksKnown)
        return m_links;
    m_linksKnown = true;
    m_links.clear();
    // A link is a run of fragments of one block that lead to one address,
    // as the keyboard moves from link to link.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        QString runHref;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const QString href = format.isAnchor() ? format.anchorHref() : QString();
            if (href.isEmpty()) {
                runHref.clear();
                continue;
            }
            const int end = fragment.position() + fragment.length();
            if (href == runHref) {
                m_links.last().end = end;
                continue;
            }
            runHref = href;
            m_links.append({fragment.position(), end, {}, source().resolved(QUrl(href))});
        }
    }
    for (Link &link : m_links) {
        QTextCursor run(document());
        run.setPosition(link.start);
        run.setPosition(link.end, QTextCursor::KeepAnchor);
        link.text = readable(run.selectedText());
        if (link.text.isEmpty())
            link.text = link.target.toDisplayString();
    }
    return m_links;
}

int HelpBrowser::focusedLink() const
{
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return -1;
    const QList<Link> &all = links();
    for (qsizetype index = 0; index < all.size(); ++index) {
        if (all.at(index).start == cursor.selectionStart()
            && all.at(index).end == cursor.selectionEnd())
            return int(index);
    }
    return -1;
}

QString HelpBrowser::whereLinkLeads(int index) const
{
    const QUrl &target = links().at(index).target;
    if (target.adjusted(QUrl::RemoveFragment) == source().adjusted(QUrl::RemoveFragment)) {
        const int at = anchorPosition(target.fragment());
        if (at < 0)
            return u"a place this help does not have"_s;
        // The section is the one whose heading the place is in, or follows.
        const QTextBlock place = document()->findBlock(at);
        QTextBlock heading = place;
        while (heading.isValid() && heading.blockFormat().headingLevel() == 0)
            heading = heading.previous();
        return u"section: %1"_s.arg(readable((heading.isValid() ? heading : place).text()));
    }
    if (isWebPage(target))
        return u"web page: %1"_s.arg(target.toDisplayString());
    return u"outside the help, not followed"_s;
}

void HelpBrowser::focusLink(int index)
{
    const Link &link = links().at(index);
    QTextCursor run(document());
    run.setPosition(link.start);
    run.setPosition(link.end, QTextCursor::KeepAnchor);
    setTextCursor(run);
    ensureCursorVisible();
    setFocus(Qt::OtherFocusReason);
}

void HelpBrowser::followLink(int index)
{
    // Enter itself, on the link: whatever Enter does with a link, following
    // it does, history and all.
    focusLink(index);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &release);
}

QRect HelpBrowser::textRect(int start, int end) const
{
    const int last = document()->characterCount() - 1;
    start = qBound(0, start, last);
    end = qBound(start, end, last);
    QRect united;
    QTextCursor at(document());
    for (int position = start; position < end; ++position) {
        at.setPosition(position);
        QRect character = cursorRect(at);
        at.setPosition(position + 1);
        // A character ends where the next begins, on its line.
        if (const QRect next = cursorRect(at);
            next.top() == character.top() && next.left() > character.left())
            character.setRight(next.left());
        united |= character;
    }
    return united;
}

int HelpBrowser::positionAt(const QPoint &point) const
{
    const QPoint inDocument
        = point + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    return document()->documentLayout()->hitTest(inDocument, Qt::ExactHit);
}

void HelpBrowser::scrollToText(int start, int end)
{
    const QRect place = textRect(start, end);
    if (place.isEmpty())
        return;
    QScrollBar *bar = verticalScrollBar();
    if (place.top() < 0)
        bar->setValue(bar->value() + place.top());
    else if (place.bottom() > viewport()->height())
        bar->setValue(bar->value() + qMin(place.top(), place.bottom() - viewport()->height()));
}

int HelpBrowser::anchorPosition(const QString &name) const
{
    if (name.isEmpty())
        return 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().anchorNames().contains(name))
                return it.fragment().position();
        }
    }
    return -1;
}

bool HelpBrowser::isWebPage(const QUrl &link)
{
    const QString scheme = link.scheme().toLower();
    return (scheme == u"http"_s || scheme == u"https"_s) && !link.host().isEmpty();
}

bool HelpBrowser::focusNextPrevChild(bool next)
{
    // Tab and Shift+Tab move from link to link here, and tell nobody.
    const bool moved = QTextBrowser::focusNextPrevChild(next);
    keyboardMoved();
    return moved;
}

void HelpBrowser::focusInEvent(QFocusEvent *event)
{
    QTextBrowser::focusInEvent(event);
    // Qt tells a screen reader the browser has the keyboard once this
    // returns; the link it is on, if any, is told after that.
    m_told = -1;
    QMetaObject::invokeMethod(this, &HelpBrowser::keyboardMoved, Qt::QueuedConnection);
}

void HelpBrowser::pageTextChanged()
{
    m_linksKnown = false;
    m_links.clear();
    ++m_linksFound;
    // A page is written in many steps: a screen reader is told of its links
    // once, when it is done.
    if (!m_reorderTold) {
        m_reorderTold = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_reorderTold = false;
                if (QAccessible::isActive()) {
                    QAccessibleEvent reordered(this, QAccessible::ObjectReorder);
                    QAccessible::updateAccessibility(&reordered);
                }
            },
            Qt::QueuedConnection);
    }
    keyboardMoved();
}

void HelpBrowser::keyboardMoved()
{
    if (!hasFocus()) {
        m_told = -2;
        return;
    }
    const int link = focusedLink();
    if (link == m_told)
        return;
    const bool leftALink = m_told >= 0;
    m_told = link;
    if (!QAccessible::isActive())
        return;
    if (link < 0) {
        // Off a link, onto the text: the screen reader follows the caret
        // there only once it knows the keyboard is on the text again.
        if (leftALink) {
            QAccessibleEvent focus(this, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
        return;
    }
    // The link first: told of it, a screen reader reads the link, and leaves
    // the caret's moves in the text around it to the link.
    QAccessibleInterface *browser = QAccessible::queryAccessibleInterface(this);
    if (QAccessibleInterface *reached = browser != nullptr ? browser->child(link) : nullptr) {
        QAccessibleEvent focus(reached, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
    const QTextCursor cursor = textCursor();
    QAccessibleTextSelectionEvent selection(this, cursor.selectionStart(), cursor.selectionEnd());
    QAccessible::updateAccessibility(&selection);
    QAccessibleTextCursorEvent caret(this, cursor.position());
    QAccessible::updateAccessibility(&caret);
}

/*
 * Answers for one link by looking it up in HelpBrowser::links() at each call, keeping just an
 * index and the page count it was made with. Whatever reads the link's data or acts on it passes
 * isValid() first, so after a page change the object gives empty results or -1 instead of
 * describing another link. Actions are handed back to the browser, which moves its own cursor and
 * focus.
 */
#include "help_link_accessible.h"

#include "help_browser.h"

#include <QWindow>

using namespace Qt::StringLiterals;

HelpLinkAccessible::HelpLinkAccessible(HelpBrowser *browser, int index, int linksFound)
    : m_browser(browser)
    , m_index(index)
    , m_linksFound(linksFound)
{
}

bool HelpLinkAccessible::isValid() const
{
    // The null check comes first because the QPointer clears itself when the browser is destroyed.
    // The count is compared because indexes are reused: link 2 made at count 5 is not link 2 at
    // count 6.
    return m_browser != nullptr && m_browser->linksFound() == m_linksFound
        && m_index < m_browser->links().size();
}

// None: an event made for an object is about that object, and this link's
// would be about the browser.
QObject *HelpLinkAccessible::object() const { return nullptr; }

QWindow *HelpLinkAccessible::window() const
{
    return m_browser != nullptr ? m_browser->window()->windowHandle() : nullptr;
}

QAccessibleInterface *HelpLinkAccessible::childAt(int, int) const { return nullptr; }

QAccessibleInterface *HelpLinkAccessible::parent() const
{
    // With no QObject behind this interface, Qt cannot work out the parent from an object tree, so
    // it is looked up through the browser.
    return m_browser != nullptr ? QAccessible::queryAccessibleInterface(m_browser) : nullptr;
}

QAccessibleInterface *HelpLinkAccessible::child(int) const { return nullptr; }

int HelpLinkAccessible::childCount() const { return 0; }

int HelpLinkAccessible::indexOfChild(const QAccessibleInterface *) const { return -1; }

QString HelpLinkAccessible::text(QAccessible::Text kind) const
{
    if (!isValid())
        return {};
    switch (kind) {
    case QAccessible::Name:
        // For a link without readable text, such as a picture, links() has already put the address
        // here.
        return m_browser->links().at(m_index).text;
    case QAccessible::Description:
        return m_browser->whereLinkLeads(m_index);
    default:
        return {};
    }
}

void HelpLinkAccessible::setText(QAccessible::Text, const QString &) { }

QRect HelpLinkAccessible::rect() const
{
    if (!isValid())
        return {};
    const HelpBrowser::Link &link = m_browser->links().at(m_index);
    // A link wrapped over two lines gets the single rectangle that encloses both parts.
    const QRect place = m_browser->textRect(link.start, link.end);
    return {m_browser->viewport()->mapToGlobal(place.topLeft()), place.size()};
}

QAccessible::Role HelpLinkAccessible::role() const { return QAccessible::Link; }

QAccessible::State HelpLinkAccessible::state() const
{
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    state.linked = true;
    state.focusable = true;
    state.focused = m_browser->hasFocus() && m_browser->focusedLink() == m_index;
    state.invisible = !m_browser->isVisible();
    const HelpBrowser::Link &link = m_browser->links().at(m_index);
    // Both rectangles are in viewport coordinates, so scrolling changes the answer: in a viewport
    // 400 high, a link whose top is at 450 is offscreen.
    state.offscreen
        = !m_browser->textRect(link.start, link.end).intersects(m_browser->viewport()->rect());
    return state;
}

void *HelpLinkAccessible::interface_cast(QAccessible::InterfaceType type)
{
    switch (type) {
    case QAccessible::ActionInterface:
        return static_cast<QAccessibleActionInterface *>(this);
    case QAccessible::HyperlinkInterface:
        return static_cast<QAccessibleHyperlinkInterface *>(this);
    default:
        return nullptr;
    }
}

QStringList HelpLinkAccessible::actionNames() const { return {pressAction(), setFocusAction()}; }

void HelpLinkAccessible::doAction(const QString &actionName)
{
    // followLink() and focusLink() index the list of links unchecked, so an outdated link must
    // stop here.
    if (!isValid())
        return;
    // Following can replace the page, after which keepInStep() may delete this object while the
    // call is still running; touch no member after it.
    if (actionName == pressAction())
        m_browser->followLink(m_index);
    else if (actionName == setFocusAction())
        m_browser->focusLink(m_index);
}

QStringList HelpLinkAccessible::keyBindingsForAction(const QString &actionName) const
{
    if (actionName == pressAction())
        return {u"Return"_s};
    return {};
}

QString HelpLinkAccessible::anchor() const { return text(QAccessible::Name); }

QString HelpLinkAccessible::anchorTarget() const
{
    return isValid() ? m_browser->links().at(m_index).target.toString() : QString();
}

int HelpLinkAccessible::startIndex() const
{
    // A document position, as in HelpBrowserAccessible, so its text(startIndex, endIndex) gives
    // this link's characters.
    return isValid() ? m_browser->links().at(m_index).start : -1;
}

int HelpLinkAccessible::endIndex() const
{
    return isValid() ? m_browser->links().at(m_index).end : -1;
}

/*
 * Gives assistive tools an accessible object for a menu item that opens a submenu, so that the
 * item can be read, located and opened. Once install() has registered the factory, Qt calls it
 * when an accessible object is asked for, and it answers just for actions that have a submenu and
 * stand in a menu or menu bar. The object links that owner, its parent, to the submenu, its one
 * child. Text, place and state are read from the live action and owner at each call, so nothing
 * here has to be kept in step.
 */
#include "submenu_item_accessible.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

using namespace Qt::StringLiterals;

namespace {

/// The menu or menu bar an action stands in, not the submenu it opens.
QWidget *ownerOf(QAction *action)
{
    for (QObject *object : action->associatedObjects()) {
        // The submenu is a QMenu too and would pass the test below; taken as owner, it would be
        // both parent and child of the item.
        if (object == action->menu())
            continue;
        if (qobject_cast<QMenu *>(object) != nullptr || qobject_cast<QMenuBar *>(object) != nullptr)
            return static_cast<QWidget *>(object);
    }
    return nullptr;
}

QAccessibleInterface *submenuItemFactory(const QString &className, QObject *object)
{
    // Qt offers an object under its own class name and then those of its base classes, so a match
    // makes the cast below sound. Null leaves the object to other factories.
    if (className != QLatin1String("QAction"))
        return nullptr;
    auto *action = static_cast<QAction *>(object);
    QWidget *owner = ownerOf(action);
    if (action->menu() == nullptr || owner == nullptr)
        return nullptr;
    return new SubmenuItemAccessible(action, owner);
}

QRect actionGeometry(QWidget *owner, QAction *action)
{
    if (auto *menu = qobject_cast<QMenu *>(owner))
        return menu->actionGeometry(action);
    if (auto *bar = qobject_cast<QMenuBar *>(owner))
        return bar->actionGeometry(action);
    return {};
}

QAction *activeAction(QWidget *owner)
{
    if (auto *menu = qobject_cast<QMenu *>(owner))
        return menu->activeAction();
    if (auto *bar = qobject_cast<QMenuBar *>(owner))
        return bar->activeAction();
    return nullptr;
}

} // namespace

SubmenuItemAccessible::SubmenuItemAccessible(QAction *action, QWidget *owner)
    : m_action(action)
    , m_owner(owner)
{
}

void SubmenuItemAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(submenuItemFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

bool SubmenuItemAccessible::isValid() const { return m_action != nullptr && m_owner != nullptr; }

QObject *SubmenuItemAccessible::object() const { return m_action; }

QWindow *SubmenuItemAccessible::window() const
{
    // Null as well until the owner's top-level widget has a native window.
    return m_owner != nullptr ? m_owner->window()->windowHandle() : nullptr;
}

QAccessibleInterface *SubmenuItemAccessible::childAt(int x, int y) const
{
    QAccessibleInterface *menu = child(0);
    return menu != nullptr && menu->rect().contains(x, y) ? menu : nullptr;
}

QAccessibleInterface *SubmenuItemAccessible::parent() const
{
    return m_owner != nullptr ? QAccessible::queryAccessibleInterface(m_owner) : nullptr;
}

QAccessibleInterface *SubmenuItemAccessible::child(int index) const
{
    if (index != 0 || m_action == nullptr || m_action->menu() == nullptr)
        return nullptr;
    return QAccessible::queryAccessibleInterface(m_action->menu());
}

int SubmenuItemAccessible::childCount() const
{
    return m_action != nullptr && m_action->menu() != nullptr ? 1 : 0;
}

int SubmenuItemAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    // Pointers can be compared because Qt keeps one interface for each object. The null test stops
    // a null argument from matching an absent submenu.
    return child != nullptr && child == this->child(0) ? 0 : -1;
}

QString SubmenuItemAccessible::text(QAccessible::Text kind) const
{
    if (m_action == nullptr)
        return {};
    switch (kind) {
    case QAccessible::Name: {
        // The placeholder keeps written ampersands through the removal: "Wills && &Trusts" becomes
        // "Wills & Trusts".
        QString name = m_action->text();
        // "&&" is a written ampersand; a lone "&" marks the access key.
        return name.replace(u"&&"_s, u"\u0001"_s).remove(u'&').replace(u'\u0001', u'&');
    }
    case QAccessible::Description:
        return u"Opens a menu"_s;
    case QAccessible::Accelerator:
        return QKeySequence::mnemonic(m_action->text()).toString(QKeySequence::NativeText);
    default:
        return {};
    }
}

void SubmenuItemAccessible::setText(QAccessible::Text /*kind*/, const QString & /*text*/) { }

QRect SubmenuItemAccessible::rect() const
{
    if (!isValid())
        return {};
    const QRect local = actionGeometry(m_owner, m_action);
    // The geometry is in the owner's coordinates, accessibility wants the screen's: an item at (0,
    // 22) in a menu at (100, 50) is reported at (100, 72).
    return QRect(m_owner->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::Role SubmenuItemAccessible::role() const { return QAccessible::MenuItem; }

QAccessible::State SubmenuItemAccessible::state() const
{
    QAccessible::State state;
    if (!isValid())
        return state;
    state.hasPopup = true;
    state.expandable = true;
    state.expanded = m_action->menu()->isVisible();
    state.collapsed = !state.expanded;
    state.focusable = true;
    // The highlighted item counts as focused, whichever widget has the keyboard.
    state.focused = activeAction(m_owner) == m_action;
    state.disabled = !m_action->isEnabled();
    state.invisible = !m_action->isVisible() || !m_owner->isVisible();
    return state;
}

void *SubmenuItemAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The cast must come before the conversion to void *, which loses the type and with it any
    // pointer adjustment.
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface *>(this);
    return nullptr;
}

QStringList SubmenuItemAccessible::actionNames() const
{
    if (!isValid() || !m_action->isEnabled())
        return {};
    return {showMenuAction(), pressAction()};
}

void SubmenuItemAccessible::doAction(const QString &actionName)
{
    // Both names do the same thing: the item becomes its owner's active action and is not
    // triggered.
    if (!isValid() || !m_action->isEnabled()
        || (actionName != showMenuAction() && actionName != pressAction()))
        return;
    if (auto *menu = qobject_cast<QMenu *>(m_owner)) {
        menu->setActiveAction(m_action);
    } else if (auto *bar = qobject_cast<QMenuBar *>(m_owner)) {
        bar->setActiveAction(m_action);
    }
}

QStringList SubmenuItemAccessible::keyBindingsForAction(const QString & /*actionName*/) const
{
    // The access key is reported by text() as the accelerator instead.
    return {};
}

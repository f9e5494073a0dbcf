#pragma once

#include <QAccessible>
#include <QPointer>

class QAction;
class QWidget;

/// A menu item that opens a submenu, as assistive technology meets it: a
/// menu item a screen reader says opens a menu of its own, and whether that
/// menu is open, where a plain item says only its name. Its submenu is its
/// one child; pressing it opens the submenu.
class SubmenuItemAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    SubmenuItemAccessible(QAction *action, QWidget *owner);

    /// Lets assistive technology meet every menu item with a submenu so.
    static void install();

    bool isValid() const override;
    QObject *object() const override;
    QWindow *window() const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text kind, const QString &text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    QPointer<QAction> m_action;
    QPointer<QWidget> m_owner; ///< the menu or menu bar the item stands in
};

#pragma once

#include <QAccessible>
#include <QPointer>

class HelpBrowser;

/// One link of the help's page as assistive technology meets it: a link,
/// named by its text and described by where it leads, that follows the link
/// when pressed, as Enter does, and takes the keyboard when asked. It has no
/// object of its own: it belongs to the browser's interface, which makes
/// it, and stands for the link of its place on the page it was made for.
class HelpLinkAccessible final : public QAccessibleInterface,
                                 public QAccessibleActionInterface,
                                 public QAccessibleHyperlinkInterface {
public:
    HelpLinkAccessible(HelpBrowser *browser, int index, int linksFound);

    const HelpBrowser *browser() const { return m_browser; }
    /// Its place among the browser's links.
    int index() const { return m_index; }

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

    QString anchor() const override;
    QString anchorTarget() const override;
    int startIndex() const override;
    int endIndex() const override;

private:
    QPointer<HelpBrowser> m_browser;
    int m_index;
    int m_linksFound; ///< the browser's count when this was made
};

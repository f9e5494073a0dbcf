#pragma once

#include <QAccessibleWidget>
#include <QList>

class HelpBrowser;

/// The help's browser as assistive technology meets it: read-only text, as
/// Qt's own text browser is, whose text a screen reader reads through the
/// Text interface, and whose children are the links of the page shown, in
/// the page's order (HelpLinkAccessible). The positions of the text are
/// those of the page's document, where each link knows its own.
class HelpBrowserAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit HelpBrowserAccessible(HelpBrowser *browser);
    ~HelpBrowserAccessible() override;
    HelpBrowserAccessible(const HelpBrowserAccessible &) = delete;
    HelpBrowserAccessible &operator=(const HelpBrowserAccessible &) = delete;

    /// Lets assistive technology meet every HelpBrowser through this.
    static void installFactory();

    void *interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text kind) const override;
    QAccessibleInterface *focusChild() const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int *startOffset, int *endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int *startOffset, int *endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

private:
    HelpBrowser *browser() const;
    /// Drops the accessible links of a page no longer shown.
    void keepInStep() const;
    /// The line laid out around a position: where it starts and ends, its
    /// line break included.
    void lineAround(int offset, int *startOffset, int *endOffset) const;

    /// One for each link of the page shown, 0 for one not yet asked for.
    mutable QList<QAccessible::Id> m_links;
    mutable int m_linksFound = -1;
};

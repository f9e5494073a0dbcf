#pragma once

#include <QAccessibleWidget>

/// A page of the view of a will as assistive technology meets it: a
/// read-only document whose text is the page's lines as they print, read by
/// line, word and letter from a caret the keyboard moves, and whose children
/// are the view's marks on the page.
class PaperPageAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit PaperPageAccessible(QWidget *widget);

    void *interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text kind) const override;
    QAccessible::State state() const override;

    // QAccessibleTextInterface: the text cannot be selected or changed.
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int /*startOffset*/, int /*endOffset*/) override { }
    void removeSelection(int /*selectionIndex*/) override { }
    void setSelection(int /*selectionIndex*/, int /*startOffset*/, int /*endOffset*/) override { }
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;
};

#pragma once

#include <QAccessibleWidget>
#include <QWidget>

/// A page of the view of a will as assistive technology meets it: a document
/// whose value is the page's lines, in order, and whose description is what
/// the view marks on it.
class PaperPage final : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

    QString lines; ///< as printed, one to a line
    QString marks; ///< in words, one to a line

    /// Lets assistive technology meet every PaperPage as a document.
    static void installAccessibility();
};

class PaperPageAccessible final : public QAccessibleWidget {
public:
    explicit PaperPageAccessible(QWidget *widget);
    QString text(QAccessible::Text kind) const override;
};

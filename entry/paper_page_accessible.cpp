/*
 * Presents a page widget to assistive technology as a document, reading its text from the two
 * public strings that PaperPages::relayout() fills in.
 */
#include "paper_page_accessible.h"

namespace {

QAccessibleInterface *paperPageFactory(const QString &className, QObject *object)
{
    // This check is what makes the casts to PaperPage in text() valid.
    if (className == QLatin1String("PaperPage") && object->isWidgetType())
        return new PaperPageAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

void PaperPage::installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(paperPageFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

PaperPageAccessible::PaperPageAccessible(QWidget *widget)
    : QAccessibleWidget(widget, QAccessible::Document)
{
}

QString PaperPageAccessible::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Value)
        return static_cast<PaperPage *>(widget())->lines;
    if (kind == QAccessible::Description)
        return static_cast<PaperPage *>(widget())->marks;
    // The name set with setAccessibleName() is answered here, by the base class.
    return QAccessibleWidget::text(kind);
}

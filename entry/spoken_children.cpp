/*
 * Filters decorative child widgets out of what a parent's accessible interface reports. A dynamic
 * property on the parent makes the factory give it the filtering interface; another on the child
 * is read afresh at each query. The parent is marked first, because Qt caches an interface once
 * made.
 */
#include "spoken_children.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace {

constexpr char leavesOutProperty[] = "quillmereLeavesOutChildren";
constexpr char leftOutProperty[] = "quillmereLeftOut";

/// A widget as assistive technology meets it, less its left-out children.
/// A top-level window is a window, never a filler.
class SpokenChildrenAccessible final : public QAccessibleWidget {
public:
    explicit SpokenChildrenAccessible(QWidget *widget)
        : QAccessibleWidget(widget, widget->isWindow() ? QAccessible::Window : QAccessible::Client)
    {
    }

    int childCount() const override { return int(spoken().size()); }

    QAccessibleInterface *child(int index) const override { return spoken().value(index); }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // A left-out child gives -1, as a widget that is no child does.
        return int(spoken().indexOf(const_cast<QAccessibleInterface *>(child)));
    }

private:
    QList<QAccessibleInterface *> spoken() const
    {
        QList<QAccessibleInterface *> children;
        // The base class is named outright: the overrides call this method and would recurse
        // without end. Indexes close up over skipped children: of three with the second left out,
        // child(1) is the third and childCount() is 2.
        for (int index = 0; index < QAccessibleWidget::childCount(); ++index) {
            QAccessibleInterface *child = QAccessibleWidget::child(index);
            if (child == nullptr)
                continue;
            const QObject *object = child->object();
            if (object != nullptr && object->isWidgetType()
                && spoken_children::isLeftOut(static_cast<const QWidget *>(object)))
                continue;
            children.append(child);
        }
        return children;
    }
};

QAccessibleInterface *spokenChildrenFactory(const QString & /*className*/, QObject *object)
{
    if (object != nullptr && object->isWidgetType() && object->property(leavesOutProperty).toBool())
        return new SpokenChildrenAccessible(static_cast<QWidget *>(object));
    // Null leaves the object to Qt's other factories, so unmarked widgets keep their usual
    // interface.
    return nullptr;
}

} // namespace

namespace spoken_children {

void mayLeaveOut(QWidget *parent)
{
    // The static initialiser runs once, so marking more parents installs no second factory.
    static const bool installed = [] {
        QAccessible::installFactory(spokenChildrenFactory);
        return true;
    }();
    Q_UNUSED(installed);
    parent->setProperty(leavesOutProperty, true);
}

void leaveOut(QWidget *child)
{
    Q_ASSERT(child->parentWidget() != nullptr
             && child->parentWidget()->property(leavesOutProperty).toBool());
    child->setProperty(leftOutProperty, true);
}

bool isLeftOut(const QWidget *child) { return child->property(leftOutProperty).toBool(); }

} // namespace spoken_children

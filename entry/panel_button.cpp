/*
 * Paints a raised frame with a centred caption and turns mouse, keyboard and assistive technology
 * input into one clicked() signal. A mouse click spans two events, with m_pressed carrying the
 * state from press to release. The factory set up by installAccessibility() supplies the
 * accessible interface, so it has to be installed before that interface is first asked for.
 */
#include "panel_button.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace {

class PanelButtonAccessible final : public QAccessibleWidget {
public:
    explicit PanelButtonAccessible(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::Button)
    {
        addControllingSignal(QStringLiteral("clicked()"));
    }

    QStringList actionNames() const override
    {
        // Replaces the base class's list, so setting the focus is not offered as an action.
        return widget()->isEnabled() ? QStringList{pressAction()} : QStringList{};
    }

    void doAction(const QString &action) override
    {
        if (action == pressAction() && widget()->isEnabled())
            emit static_cast<PanelButton *>(widget())->clicked();
    }
};

QAccessibleInterface *panelButtonFactory(const QString &className, QObject *object)
{
    // Null leaves objects of other classes to the other factories.
    if (className == QLatin1String("PanelButton") && object->isWidgetType())
        return new PanelButtonAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

PanelButton::PanelButton(const QString &caption, QWidget *parent)
    : QFrame(parent)
    , m_caption(caption)
{
    setAccessibleName(caption);
    setFocusPolicy(Qt::TabFocus);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setLineWidth(2);
}

void PanelButton::click()
{
    if (isEnabled())
        emit clicked();
}

void PanelButton::installAccessibility()
{
    // The static initialiser runs once, so repeated calls install one factory.
    static const bool installed = [] {
        QAccessible::installFactory(panelButtonFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

void PanelButton::mousePressEvent(QMouseEvent *event)
{
    // Pressing another button while the left one is held clears this, which cancels the click.
    m_pressed = event->button() == Qt::LeftButton;
    QFrame::mousePressEvent(event);
}

void PanelButton::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton
        && rect().contains(event->position().toPoint());
    // Cleared before the signal, so a slot that runs its own event loop meets no stale press.
    m_pressed = false;
    if (click)
        emit clicked();
    QFrame::mouseReleaseEvent(event);
}

void PanelButton::keyPressEvent(QKeyEvent *event)
{
    // Needs no isEnabled() check: QWidget drops key events for a disabled widget before they get
    // here.
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit clicked();
        event->accept();
        return;
    default:
        QFrame::keyPressEvent(event);
    }
}

void PanelButton::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    // The colour of the current state as the window set it: a QFrame paints
    // no text of its own, and a style would grey a disabled caption.
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    painter.drawText(contentsRect(), Qt::AlignCenter, m_caption);
    if (!hasFocus())
        return;
    QStyleOptionFocusRect option;
    option.initFrom(this);
    // contentsRect() already leaves out the 2-pixel frame, so the focus rectangle stands 4 pixels
    // inside the panel's edge.
    option.rect = contentsRect().adjusted(2, 2, -2, -2);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

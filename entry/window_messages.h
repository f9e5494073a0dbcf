#pragma once

#include "desktop_services.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <algorithm>

/// The desktop's message boxes as one window shows them: each box belongs to
/// that window and stands over it, as long as the window is open; or over
/// the window's companion (its view), while the user is in that.
class WindowMessages final : public MessageBox {
public:
    WindowMessages(MessageBox &desktop, QWidget *window)
        : m_desktop(desktop)
        , m_window(window)
    {
    }

    int show(const QString &prompt, int style, const QString &title) override
    {
        // Asked for from the companion, a box answers there: over the window,
        // it would wait for the user to come to it.
        QWidget *over = m_companion != nullptr && m_companion->isActiveWindow()
            ? m_companion.data()
            : m_window.data();
        return m_desktop.showOver(over, prompt, style, title);
    }

    /// A window that stands for this one while the user is in it.
    void setCompanion(QWidget *companion) { m_companion = companion; }

    /// Whether a question stands open over the window: a box of its own that
    /// waits for an answer. Neither the window nor what shows its will is
    /// closed under it.
    static bool questionOpenOver(const QWidget *window)
    {
        if (window == nullptr)
            return false;
        const auto children = window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        // A box that waits for the user to go to it is not modal, yet waits
        // for its answer all the same.
        return std::any_of(children.cbegin(), children.cend(), [](const QWidget *child) {
            return child->isWindow() && child->isVisible()
                && (child->isModal() || qobject_cast<const QMessageBox *>(child) != nullptr);
        });
    }

private:
    MessageBox &m_desktop;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_companion;
};

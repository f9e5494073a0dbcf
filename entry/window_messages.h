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
        // While the user is in the window's companion, a box answers there:
        // over the window, it would wait for the user to come to it.
        QWidget *over = m_window.data();
        if (QWidget *companion = companionOf(over);
            companion != nullptr && companion->isActiveWindow())
            over = companion;
        return m_desktop.showOver(over, prompt, style, title);
    }

    /// Makes a window (a data-entry window's view) stand for another while
    /// the user is in it, for every box shown over the other, whoever shows
    /// it: the window itself or a printing of its will. The companion is
    /// forgotten as it goes.
    static void setCompanion(QWidget *window, QWidget *companion)
    {
        window->setProperty(companionProperty, QVariant::fromValue<QObject *>(companion));
        if (companion == nullptr)
            return;
        QObject::connect(companion, &QObject::destroyed, window, [window, companion] {
            if (window->property(companionProperty).value<QObject *>() == companion)
                window->setProperty(companionProperty, {});
        });
    }
    static QWidget *companionOf(const QWidget *window)
    {
        return window == nullptr
            ? nullptr
            : qobject_cast<QWidget *>(window->property(companionProperty).value<QObject *>());
    }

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
    static constexpr const char *companionProperty = "quillmereCompanion";

    MessageBox &m_desktop;
    QPointer<QWidget> m_window;
};

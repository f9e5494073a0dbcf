#pragma once

#include "desktop_services.h"

#include <QPointer>
#include <QWidget>

/// The desktop's message boxes as one window shows them: each box belongs to
/// that window and stands over it, as long as the window is open.
class WindowMessages final : public MessageBox {
public:
    WindowMessages(MessageBox &desktop, QWidget *window)
        : m_desktop(desktop)
        , m_window(window)
    {
    }

    int show(const QString &prompt, int style, const QString &title) override
    {
        return m_desktop.showOver(m_window.data(), prompt, style, title);
    }

private:
    MessageBox &m_desktop;
    QPointer<QWidget> m_window;
};

#include "will_windows.h"

WillWindows::WillWindows(Factory factory)
    : m_factory(std::move(factory))
{
}

WillWindows::~WillWindows() { closeAll(); }

void WillWindows::show(WillType type)
{
    if (QWidget *window = openWindow(type)) {
        window->raise();
        window->activateWindow();
        return;
    }
    QWidget *window = m_factory(type);
    window->setAttribute(Qt::WA_DeleteOnClose);
    m_windows[type] = window;
    window->show();
    window->activateWindow();
}

QWidget *WillWindows::openWindow(WillType type) const
{
    const auto found = m_windows.find(type);
    return found == m_windows.end() ? nullptr : found->second.data();
}

bool WillWindows::closeEach()
{
    for (auto &[type, window] : m_windows) {
        if (window && !window->close())
            return false;
    }
    return true;
}

void WillWindows::closeAll()
{
    for (auto &[type, window] : m_windows) {
        if (window)
            delete window.data();
    }
    m_windows.clear();
}

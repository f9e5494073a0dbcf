#pragma once

#include "will_type.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>

/// Keeps one data-entry window per will type. Showing a type whose window is
/// open brings that window to the front unchanged; otherwise a new window is
/// made, which opens afresh. Closing a window destroys it.
class WillWindows {
public:
    /// Makes the window of a will type, not yet shown; WillWindows owns it.
    using Factory = std::function<QWidget *(WillType)>;

    explicit WillWindows(Factory factory);
    ~WillWindows();
    WillWindows(const WillWindows &) = delete;
    WillWindows &operator=(const WillWindows &) = delete;

    /// Shows the window of a will type. A new window that would open exactly
    /// where another open window stands is set down and to the right of it,
    /// so that neither hides the other.
    void show(WillType type);
    /// The window the keyboard goes back to when a window that had it closes.
    void setHomeWindow(QWidget *window);
    /// The open window of a will type, or null.
    QWidget *openWindow(WillType type) const;
    /// Closes every open window; used when the program ends.
    void closeAll();
    /// Closes every open window as the user would, each asking first what it
    /// must; false if one stays open.
    bool closeEach();

private:
    class KeyboardHome;

    Factory m_factory;
    std::map<WillType, QPointer<QWidget>> m_windows;
    std::unique_ptr<KeyboardHome> m_keyboardHome; ///< watches the windows go
};

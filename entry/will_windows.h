#pragma once

#include "will_type.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>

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

    void show(WillType type);
    /// The open window of a will type, or null.
    QWidget *openWindow(WillType type) const;
    /// Closes every open window; used when the program ends.
    void closeAll();
    /// Closes every open window as the user would, each asking first what it
    /// must; false if one stays open.
    bool closeEach();

private:
    Factory m_factory;
    std::map<WillType, QPointer<QWidget>> m_windows;
};

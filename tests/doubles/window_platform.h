#pragma once

#include <QApplication>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>

/// Whether the windows are on Wayland, where the compositor alone places
/// windows, moves the pointer and hands out the keyboard.
inline bool onWayland() { return QGuiApplication::platformName() == QLatin1String("wayland"); }

/// Waits for a window just shown to have the keyboard. Only a compositor
/// gives a window the keyboard on Wayland, and the headless one has none to
/// give: there the test hands it over, as a click into the window would. A
/// busy machine may take seconds to show a window: the wait ends as soon as
/// it is shown, and says so when it never is.
inline void waitForKeyboard(QWidget *window, int timeoutMs = 30000)
{
    if (onWayland()) {
        if (QTest::qWaitForWindowExposed(window, timeoutMs))
            QApplication::setActiveWindow(window);
        else
            qWarning("window not shown after %d ms", timeoutMs);
    } else if (!QTest::qWaitForWindowActive(window, timeoutMs)) {
        qWarning("window not active after %d ms", timeoutMs);
    }
}

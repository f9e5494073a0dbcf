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
/// give: there the test hands it over, as a click into the window would.
inline void waitForKeyboard(QWidget *window)
{
    if (onWayland()) {
        if (QTest::qWaitForWindowExposed(window))
            QApplication::setActiveWindow(window);
        else
            qWarning("window not shown");
    } else if (!QTest::qWaitForWindowActive(window)) {
        qWarning("window not active");
    }
}

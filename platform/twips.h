#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <cmath>

// Window layouts are given in twips, 1440 to the inch. At the desktop's 96
// logical dots per inch that is 15 twips a device-independent pixel; Qt's own
// scaling then takes the layout to the real pixels of a HiDPI screen.
namespace twips {

inline constexpr int perPixel = 15;

inline int toPixels(int value) { return static_cast<int>(std::lround(value / double(perPixel))); }
inline constexpr int fromPixels(int pixels) { return pixels * perPixel; }

inline QSize toPixels(QSize size) { return {toPixels(size.width()), toPixels(size.height())}; }
inline QPoint toPixels(QPoint point) { return {toPixels(point.x()), toPixels(point.y())}; }
inline QRect toPixels(int left, int top, int width, int height)
{
    return {toPixels(left), toPixels(top), toPixels(width), toPixels(height)};
}

/// Top-left corner, in twips, of a window centred on the screen: each
/// difference of sizes halved with an integer division that truncates toward
/// zero. A screen smaller than the window gives a negative position, which is
/// kept: the window is then partly off the screen.
inline constexpr QPoint centredTopLeft(QSize screen, QSize window)
{
    return {(screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2};
}

} // namespace twips

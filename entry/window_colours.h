#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

#include <optional>

// The colours of a data-entry window that more than one of its parts sets.

inline const QColor lightGrey(0xC0, 0xC0, 0xC0);
inline const QColor lightYellow(0xFF, 0xFF, 0xE0);

/// The colour of an entry box: grey in a framed window, yellow in the other.
inline QColor boxColour(bool framed) { return framed ? lightGrey : lightYellow; }

/// Sets the text colour, the background colour, or both, of a control.
inline void colour(QWidget *widget, std::optional<QColor> foreground,
                   std::optional<QColor> background)
{
    QPalette palette = widget->palette();
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        if (foreground)
            palette.setColor(role, *foreground);
    }
    if (background) {
        palette.setColor(QPalette::Window, *background);
        palette.setColor(QPalette::Base, *background);
        widget->setAutoFillBackground(true);
    }
    widget->setPalette(palette);
}

#pragma once

#include <QFrame>

/// A plain panel that acts as a button: a click, or Space or Enter while it
/// has the keyboard focus, presses it. It takes the focus only from the
/// keyboard, so a mouse user sees a plain panel. Its caption is painted in the
/// panel's foreground colour (the palette's window-text colour) in every
/// state: a disabled panel keeps its colour rather than turning grey.
class PanelButton : public QFrame {
    Q_OBJECT

public:
    /// The caption is also the name assistive technology gives the button.
    explicit PanelButton(const QString &caption, QWidget *parent = nullptr);

    /// Presses the panel, as a click does, while it is enabled.
    void click();

    /// Makes assistive technology see every PanelButton as a button.
    static void installAccessibility();

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption;
    bool m_pressed = false;
};

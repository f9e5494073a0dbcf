#pragma once

#include <QFrame>

/// A plain panel without caption that acts as a button: a click, or Space or
/// Enter while it has the keyboard focus, presses it. It takes the focus only
/// from the keyboard, so a mouse user sees a plain panel.
class PanelButton : public QFrame {
    Q_OBJECT

public:
    explicit PanelButton(const QString &accessibleName, QWidget *parent = nullptr);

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
    bool m_pressed = false;
};

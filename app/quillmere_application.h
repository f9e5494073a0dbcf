#pragma once

#include <QApplication>
#include <QHash>
#include <QProxyStyle>
#include <QSet>

class MessageBox;

/// Whether the windows of a program started with these arguments have
/// somewhere to appear: false when the platform Qt would use draws on a
/// display server and the environment names none. Asked before the
/// application object is made, which would otherwise abort the program.
/// A platform chosen to draw without one (offscreen, minimal, ...) always has.
bool displayIsAvailable(int argc, char **argv);

/// Draws with another style, handing it one palette for each set of colours.
/// Styles cache what they draw under the palette's identity, and a widget
/// given colours of its own, or inside one that was, has an identity of its
/// own even when its colours match another's: each data-entry window opened
/// would otherwise add its buttons and scroll bars to the pixmap cache anew.
class SharedPaletteStyle final : public QProxyStyle {
public:
    explicit SharedPaletteStyle(QStyle *base);

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                            QPainter *painter, const QWidget *widget = nullptr) const override;

    /// The one palette with these colours; the palette itself when it holds
    /// a brush other than a plain colour.
    QPalette shared(const QPalette &palette) const;

private:
    class Swap;

    mutable QHash<QByteArray, QPalette> m_palettes;
    mutable QSet<qint64> m_sharedKeys;
};

/// The application object. It carries out the program-wide rule for failures
/// that nothing handles: a message box that names the failure, then the end of
/// the program with a non-zero status.
class QuillmereApplication : public QApplication {
public:
    QuillmereApplication(int &argc, char **argv);

    void setMessageBox(MessageBox *messages) { m_messages = messages; }

    /// Shows the failure and ends the program; returns the exit status.
    int endWithFailure(const QString &message);

    bool notify(QObject *receiver, QEvent *event) override;

private:
    MessageBox *m_messages = nullptr;
};

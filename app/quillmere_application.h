#pragma once

#include <QApplication>
#include <QHash>
#include <QProxyStyle>
#include <QSet>

class MessageBox;

/// Takes the relative entries (".", "", "bin") out of the PATH. Called at
/// start-up, before anything is started: every program started later, by
/// the program or by Qt on its behalf (the web browser), and whatever those
/// start in turn, inherits a PATH that leads to the same programs whatever
/// the working directory. With no absolute entry left, PATH is unset, and
/// each program takes the system's own.
void dropRelativeSearchPaths();

struct xcb_connection_t;

/// The display the windows of a program started with these arguments would
/// appear on, tried before the application object is made: Qt ends the
/// program with an abort when its platform finds no display, or one that
/// cannot be reached, or when no plugin for the platform named is installed,
/// and waits for good on an X server or a Wayland compositor that takes the
/// connection and never answers (one that is stopped). The platforms are
/// taken in the order Qt tries them; one chosen to draw without a display
/// server (offscreen, minimal, ...) always has somewhere to draw. A display
/// server is given a few seconds to answer.
class DisplayCheck {
public:
    DisplayCheck(int argc, char **argv);
    ~DisplayCheck() { release(); }
    DisplayCheck(const DisplayCheck &) = delete;
    DisplayCheck &operator=(const DisplayCheck &) = delete;

    /// Why the windows would have nowhere to appear, in words that follow the
    /// program's name ("needs a graphical desktop: no display found.", "cannot
    /// show its windows: the X display \":1\" does not answer."); empty when
    /// they have somewhere.
    const QString &problem() const { return m_problem; }

    /// Closes the connection the check made. An X server started for one
    /// program starts afresh when its last client leaves, dropping any client
    /// still connecting: the check's connection stays open until the
    /// application object has made its own.
    void release();

private:
    QString m_problem;
    xcb_connection_t *m_x11 = nullptr;
};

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

#pragma once

#include <QApplication>

class MessageBox;

/// Whether the windows of a program started with these arguments have
/// somewhere to appear: false when the platform Qt would use draws on a
/// display server and the environment names none. Asked before the
/// application object is made, which would otherwise abort the program.
/// A platform chosen to draw without one (offscreen, minimal, ...) always has.
bool displayIsAvailable(int argc, char **argv);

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

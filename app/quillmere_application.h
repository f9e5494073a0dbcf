#pragma once

#include <QApplication>

class MessageBox;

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

#pragma once

#include "print_job.h"

#include <QDialog>
#include <QTimer>

class QLabel;
class QPushButton;

/// A small window over a data-entry window that says in words what becomes
/// of its will while it prints, once printing takes a while. Once the print
/// server has the will it offers two choices: wait, which puts the window away
/// until there is news of trouble, or withdraw the will.
class PrintProgressWindow final : public QDialog {
    Q_OBJECT

public:
    /// Its words name what it follows as the matter does: "Printing The Will".
    explicit PrintProgressWindow(QWidget *over, PrintedMatter matter = willMatter);

    /// Shows what the print job is doing now.
    void showStage(PrintJob::Stage stage, const QString &printerMessage);
    /// Withdraws the will, as its button does; once only.
    void withdraw();
    /// Puts the window away, as Wait does: the will stays in the queue, and
    /// the keyboard goes back to the window under this one.
    void putAway();
    /// Shown again while it goes away (Print pressed again, say), it stays.
    void setVisible(bool visible) override;

signals:
    void withdrawRequested();

protected:
    void changeEvent(QEvent *event) override;

private:
    PrintedMatter m_matter;
    QLabel *m_text;
    QPushButton *m_wait;
    QPushButton *m_withdraw;
    /// Runs while the window waits for the keyboard to leave it before it
    /// goes; at its end it goes all the same.
    QTimer m_goingAway;
};

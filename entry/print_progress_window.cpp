#include "print_progress_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

PrintProgressWindow::PrintProgressWindow(QWidget *over)
    : QDialog(over)
    , m_text(new QLabel(this))
    , m_wait(new QPushButton(u"&Wait"_s, this))
    , m_withdraw(new QPushButton(u"Wit&hdraw The Will"_s, this))
{
    setObjectName(u"PrintProgress"_s);
    setWindowTitle(caption.toString());
    // Over its window, but never in the way of typing in the others.
    setModal(false);
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_text->setObjectName(u"progressText"_s);
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::PlainText); // the printer's words are shown as they are
    m_text->setMinimumWidth(fontMetrics().averageCharWidth() * 48);
    m_wait->setObjectName(u"wait"_s);
    m_withdraw->setObjectName(u"withdraw"_s);
    m_wait->setAutoDefault(false);
    m_withdraw->setAutoDefault(false);

    auto *choices = new QHBoxLayout;
    choices->addStretch();
    choices->addWidget(m_wait);
    choices->addWidget(m_withdraw);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addLayout(choices);
    m_wait->hide();
    m_withdraw->hide();

    // Waiting keeps the will in the queue: only the window goes.
    connect(m_wait, &QPushButton::clicked, this, &QDialog::hide);
    connect(m_withdraw, &QPushButton::clicked, this, &PrintProgressWindow::withdraw);
}

void PrintProgressWindow::withdraw()
{
    if (!m_withdraw->isEnabled())
        return;
    m_wait->setEnabled(false);
    m_withdraw->setEnabled(false);
    m_text->setText(u"Withdrawing the will from the printer\u2026"_s);
    emit withdrawRequested();
}

void PrintProgressWindow::showStage(PrintJob::Stage stage, const QString &printerMessage)
{
    const bool trouble = stage == PrintJob::Stage::PrinterInTrouble;
    // Only what the print server has said: a will in the queue is waiting,
    // and the printer's own words are shown the moment they are known.
    QString text;
    switch (stage) {
    case PrintJob::Stage::FindingPrinter:
    case PrintJob::Stage::Sending:
        text = u"Sending the will to the printer\u2026"_s;
        break;
    case PrintJob::Stage::Queued:
        text = u"The will is waiting in the printer's queue\u2026"_s;
        break;
    case PrintJob::Stage::Printing:
        text = printerMessage.isEmpty()
            ? u"The printer is printing the will\u2026"_s
            : u"The print server is passing the will to the printer\u2026"_s;
        break;
    case PrintJob::Stage::PrinterInTrouble:
        text = u"The printer does not answer: "_s + printerMessage;
        break;
    }
    if (!trouble && !printerMessage.isEmpty())
        text += u"\nThe printer says: "_s + printerMessage;
    m_text->setText(m_withdraw->isEnabled() ? text
                                            : u"Withdrawing the will from the printer\u2026"_s);
    // Once the print server has the will, it can be left to wait or withdrawn.
    const bool queued
        = stage != PrintJob::Stage::FindingPrinter && stage != PrintJob::Stage::Sending;
    m_wait->setVisible(queued);
    m_withdraw->setVisible(queued);
    adjustSize();
    // News of trouble brings back a window put away with Wait.
    if (trouble && isHidden())
        show();
}

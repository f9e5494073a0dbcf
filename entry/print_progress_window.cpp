#include "print_progress_window.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

PrintProgressWindow::PrintProgressWindow(QWidget *over, PrintedMatter matter)
    : QDialog(over)
    , m_matter(matter)
    , m_text(new QLabel(this))
    , m_wait(new QPushButton(u"Wai&t"_s, this))
    , m_withdraw(new QPushButton(u"&Withdraw The "_s + matter.title(), this))
{
    setObjectName(u"PrintProgress"_s);
    setWindowTitle(u"Printing The "_s + matter.title());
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
    connect(m_wait, &QPushButton::clicked, this, &PrintProgressWindow::putAway);
    m_goingAway.setSingleShot(true);
    m_goingAway.setInterval(1000);
    connect(&m_goingAway, &QTimer::timeout, this, &QDialog::hide);
    connect(m_withdraw, &QPushButton::clicked, this, &PrintProgressWindow::withdraw);
}

void PrintProgressWindow::withdraw()
{
    if (!m_withdraw->isEnabled())
        return;
    m_wait->setEnabled(false);
    m_withdraw->setEnabled(false);
    m_text->setText(u"Withdrawing %1 from the printer\u2026"_s.arg(m_matter.the()));
    emit withdrawRequested();
}

void PrintProgressWindow::putAway()
{
    // A window with the keyboard that goes leaves the keyboard to the
    // desktop, which gives it to a window of its own choosing, or to none,
    // and may do so after the program has asked for it back. So the window
    // under this one is given the keyboard first, and this one goes once the
    // keyboard has left it; a desktop that does not hand it over (a Wayland
    // compositor may not) has a second, then the window goes all the same.
    QWidget *under = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    if (!isActiveWindow() || under == nullptr || !under->isVisible()) {
        hide();
        return;
    }
    m_goingAway.start();
    under->activateWindow();
    under->raise();
}

void PrintProgressWindow::setVisible(bool visible)
{
    if (visible)
        m_goingAway.stop();
    QDialog::setVisible(visible);
}

void PrintProgressWindow::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && m_goingAway.isActive()
        && !isActiveWindow()) {
        m_goingAway.stop();
        hide();
    }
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
        text = u"Sending %1 to the printer\u2026"_s.arg(m_matter.the());
        break;
    case PrintJob::Stage::Queued:
        text = u"%1 is waiting in the printer's queue\u2026"_s.arg(m_matter.theAtStart());
        break;
    case PrintJob::Stage::Printing:
        // The print server has taken the job up; whether the printer has
        // begun it, it does not say: a printer that cannot be reached looks
        // the same for its first seconds.
        text = u"The print server is passing %1 to the printer\u2026"_s.arg(m_matter.the());
        break;
    case PrintJob::Stage::PrinterInTrouble:
        text = u"The printer does not answer: "_s + printerMessage;
        break;
    }
    if (!trouble && !printerMessage.isEmpty())
        text += u"\nThe printer says: "_s + printerMessage;
    m_text->setText(m_withdraw->isEnabled()
                        ? text
                        : u"Withdrawing %1 from the printer\u2026"_s.arg(m_matter.the()));
    // Once the print server is being handed the will, it can be left to
    // wait or withdrawn: a withdrawal while it is handed over is carried out
    // as soon as the server has it.
    const bool handedOver = stage != PrintJob::Stage::FindingPrinter;
    m_wait->setVisible(handedOver);
    m_withdraw->setVisible(handedOver);
    adjustSize();
    // News of trouble brings back a window put away with Wait.
    if (trouble && isHidden())
        show();
}

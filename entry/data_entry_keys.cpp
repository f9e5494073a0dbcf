#include "data_entry_keys.h"

#include "panel_button.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>

#include <algorithm>

DataEntryKeys::DataEntryKeys(QWidget *window, const std::array<QWidget *, particularCount> &boxes,
                             const QList<QWidget *> &tabOrder, QWidget *cancel, bool withView)
    : QObject(window)
    , m_boxes(boxes)
    , m_tabOrder(tabOrder)
    , m_cancel(cancel)
{
    // Escape does what Cancel does.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &DataEntryKeys::pressCancel);

    // Alt+W withdraws a will that waits at the printer.
    m_withdraw = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_W), window);
    m_withdraw->setContext(Qt::WindowShortcut);
    m_withdraw->setEnabled(false);
    connect(m_withdraw, &QShortcut::activated, this, &DataEntryKeys::withdrawRequested);

    // Ctrl+Shift+A prints the affidavit for the will, from any control.
    auto *affidavit = new QShortcut(QKeySequence(affidavitKey), window);
    affidavit->setContext(Qt::WindowShortcut);
    connect(affidavit, &QShortcut::activated, this, &DataEntryKeys::affidavitRequested);

    if (withView) {
        auto *view = new QShortcut(QKeySequence(Qt::Key_F2), window);
        view->setContext(Qt::WindowShortcut);
        connect(view, &QShortcut::activated, this, &DataEntryKeys::viewRequested);
    }
}

void DataEntryKeys::watch(QObject *control) { control->installEventFilter(this); }

void DataEntryKeys::setWithdrawEnabled(bool enabled) { m_withdraw->setEnabled(enabled); }

bool DataEntryKeys::withdrawEnabled() const { return m_withdraw->isEnabled(); }

bool DataEntryKeys::eventFilter(QObject *watched, QEvent *event)
{
    // Enter presses a focused Print or Cancel, as Space does, and moves from
    // an entry box to the next control, as Tab does.
    if (event->type() == QEvent::KeyPress) {
        const auto *keyEvent = static_cast<QKeyEvent *>(event);
        // Alt with a key that no control of the window answers to is a
        // command that missed, not typing: it puts nothing in a box. AltGr,
        // which types letters on many keyboards, is not Alt.
        if (keyEvent->modifiers().testFlag(Qt::AltModifier)
            && !keyEvent->modifiers().testFlag(Qt::ControlModifier) && !keyEvent->text().isEmpty())
            return true;
        const int key = keyEvent->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (auto *button = qobject_cast<QPushButton *>(watched)) {
                button->click();
                return true;
            }
            if (auto *box = qobject_cast<QWidget *>(watched);
                std::find(m_boxes.cbegin(), m_boxes.cend(), box) != m_boxes.cend()) {
                moveToNextBox(box);
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void DataEntryKeys::moveToNextBox(QWidget *box)
{
    const qsizetype at = m_tabOrder.indexOf(box);
    for (qsizetype next = at + 1; next < m_tabOrder.size(); ++next) {
        if (m_tabOrder.at(next)->isEnabled()) {
            m_tabOrder.at(next)->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void DataEntryKeys::pressCancel()
{
    if (auto *button = qobject_cast<QPushButton *>(m_cancel))
        button->click();
    else
        static_cast<PanelButton *>(m_cancel)->click();
}

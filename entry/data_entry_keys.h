#pragma once

#include "will_particulars.h"

#include <QKeyCombination>
#include <QList>
#include <QObject>

#include <array>

class QShortcut;
class QWidget;

/// The key that prints the affidavit for the will, in a data-entry window
/// and its view: no control of either answers it.
inline constexpr QKeyCombination affidavitKey(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_A);

/// The keys of a data-entry window that no one control answers: Enter
/// presses a focused Print or Cancel and moves on from a box as Tab does, Alt
/// with a key no control answers types nothing, Escape cancels, Alt+W
/// withdraws the will that waits at the printer, Ctrl+Shift+A prints the
/// affidavit for the will, and F2 opens and closes the view of the will.
class DataEntryKeys : public QObject {
    Q_OBJECT

public:
    /// Made once the window's controls are built. The boxes, one per
    /// particular where the window has one, and the order Tab goes through
    /// the controls are the window's; cancel is its Cancel, a push button or
    /// a panel. Without a view there is no F2.
    DataEntryKeys(QWidget *window, const std::array<QWidget *, particularCount> &boxes,
                  const QList<QWidget *> &tabOrder, QWidget *cancel, bool withView);

    /// Enter and Alt are answered for the keys that reach this control, or a
    /// window of the window's own.
    void watch(QObject *control);
    /// Alt+W answers only while a will waits at the printer.
    void setWithdrawEnabled(bool enabled);
    bool withdrawEnabled() const;

signals:
    void withdrawRequested();
    void viewRequested();
    void affidavitRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void moveToNextBox(QWidget *box);
    void pressCancel();

    const std::array<QWidget *, particularCount> &m_boxes;
    const QList<QWidget *> &m_tabOrder;
    QWidget *m_cancel;
    QShortcut *m_withdraw;
};

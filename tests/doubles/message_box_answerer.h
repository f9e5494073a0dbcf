#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

/// Answers the real modal message boxes as a keyboard user would, writing down
/// what each said. A key is sent only once the focus is inside the box: a key
/// sent before that is lost.
class MessageBoxAnswerer : public QObject {
public:
    struct Seen {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        QWidget *window; ///< the window the box belongs to, if any
        bool noIsDefault; ///< Enter answers No
    };
    QList<Seen> seen;
    /// The key to answer a box with, by its title; Escape for any other.
    QHash<QString, Qt::Key> keys;
    /// Where set, picks the key for a box from what it says, before keys is
    /// looked at; Qt::Key_unknown leaves the choice to keys.
    std::function<Qt::Key(const Seen &)> choose;
    /// How long each box stands open before it is answered, as a user takes
    /// to read it.
    int readForMs = 0;

    MessageBoxAnswerer()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { answer(); });
        m_timer.start();
    }

private:
    void answer()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box == nullptr || box == m_answered || !box->isAncestorOf(QApplication::focusWidget()))
            return;
        if (box != m_reading) {
            m_reading = box;
            m_read.start();
        }
        if (m_read.elapsed() < readForMs)
            return;
        m_answered = box;
        seen.append({box->windowTitle(), box->text(), box->icon(),
                     box->parentWidget() != nullptr ? box->parentWidget()->window() : nullptr,
                     box->button(QMessageBox::No) != nullptr && box->defaultButton() != nullptr
                         && static_cast<QAbstractButton *>(box->defaultButton())
                             == box->button(QMessageBox::No)});
        Qt::Key key = choose ? choose(seen.last()) : Qt::Key_unknown;
        if (key == Qt::Key_unknown)
            key = keys.value(box->windowTitle(), Qt::Key_Escape);
        QTest::keyClick(QApplication::focusWidget(), key);
    }

    QTimer m_timer;
    QPointer<QMessageBox> m_answered;
    QPointer<QMessageBox> m_reading; ///< the box being read, since m_read started
    QElapsedTimer m_read;
};

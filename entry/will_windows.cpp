#include "will_windows.h"

#include "twips.h"

#include <QApplication>
#include <QEvent>

namespace {

/// How far a window opened over another is set down and to the right: more
/// than a caption bar, so that the caption of the one below stays in sight.
constexpr int cascadeStepTwips = 480;

} // namespace

/// Gives the keyboard to the home window when a window that had it goes:
/// left to itself, the desktop hands it to no window at all (an X server
/// without a window manager) or to one that only looks active.
class WillWindows::KeyboardHome final : public QObject {
public:
    QPointer<QWidget> home;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide && home != nullptr && home->isVisible()) {
            const QWidget *active = QApplication::activeWindow();
            if (active == nullptr || active == watched) {
                home->activateWindow();
                home->raise();
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

WillWindows::WillWindows(Factory factory)
    : m_factory(std::move(factory))
    , m_keyboardHome(std::make_unique<KeyboardHome>())
{
}

WillWindows::~WillWindows() { closeAll(); }

void WillWindows::setHomeWindow(QWidget *window) { m_keyboardHome->home = window; }

void WillWindows::show(WillType type)
{
    if (QWidget *window = openWindow(type)) {
        window->raise();
        window->activateWindow();
        return;
    }
    QWidget *window = m_factory(type);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->installEventFilter(m_keyboardHome.get());
    // Set down once shown: showing may place the window, with what opens
    // beside it.
    window->show();
    // A window manager may have set the others a pixel or two from where
    // they asked to be: nearer than a step counts as on top.
    const int step = twips::toPixels(cascadeStepTwips);
    for (bool covered = true; covered;) {
        covered = false;
        for (const auto &[other, open] : m_windows) {
            if (open != nullptr && open->isVisible()
                && (open->pos() - window->pos()).manhattanLength() < step) {
                window->move(open->pos() + QPoint(step, step));
                covered = true;
            }
        }
    }
    m_windows[type] = window;
    window->activateWindow();
}

QWidget *WillWindows::openWindow(WillType type) const
{
    const auto found = m_windows.find(type);
    return found == m_windows.end() ? nullptr : found->second.data();
}

bool WillWindows::closeEach()
{
    for (auto &[type, window] : m_windows) {
        if (window && !window->close())
            return false;
    }
    return true;
}

void WillWindows::closeAll()
{
    for (auto &[type, window] : m_windows) {
        if (window)
            delete window.data();
    }
    m_windows.clear();
}

#include "qt_desktop.h"

#include "failure.h"
#include "twips.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <QtEndian>

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>

using namespace Qt::StringLiterals;

QSize QtScreen::sizeInTwips() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        throw Failure(u"The desktop has no screen to show the program on."_s);
    const QSize size = screen->size();
    return {twips::fromPixels(size.width()), twips::fromPixels(size.height())};
}

QtMousePointer::~QtMousePointer()
{
    if (m_busy)
        QGuiApplication::restoreOverrideCursor();
}

void QtMousePointer::setPointer(PointerShape shape)
{
    const bool busy = shape == PointerShape::Busy;
    if (busy == m_busy)
        return;
    m_busy = busy;
    // The windows stay usable while a will prints: the pointer says the
    // program is busy, not that it takes no input.
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

namespace {

/// Gives a box its title, text, icon and buttons as a style says.
void dress(QMessageBox &box, const QString &prompt, int style, const QString &title)
{
    box.setWindowTitle(title);
    box.setText(prompt);
    // The message must be readable whatever the particulars held: never rich text.
    box.setTextFormat(Qt::PlainText);
    // A style adds up its buttons (0 OK, 4 Yes and No), its icon (16 stop,
    // 32 question mark, 48 exclamation mark) and 256 when the second button
    // is the default.
    switch (style & 0x70) {
    case 16:
        box.setIcon(QMessageBox::Critical);
        break;
    case 32:
        box.setIcon(QMessageBox::Question);
        break;
    case 48:
        box.setIcon(QMessageBox::Warning);
        break;
    default:
        box.setIcon(QMessageBox::Information);
        break;
    }
    // A question's mark is in its icon alone: a screen reader names the icon,
    // so that a question is heard as one.
    if (auto *icon = box.findChild<QLabel *>(u"qt_msgboxex_icon_label"_s)) {
        switch (box.icon()) {
        case QMessageBox::Critical:
            icon->setAccessibleName(u"Stop"_s);
            break;
        case QMessageBox::Question:
            icon->setAccessibleName(u"Question"_s);
            break;
        case QMessageBox::Warning:
            icon->setAccessibleName(u"Warning"_s);
            break;
        default:
            icon->setAccessibleName(u"Information"_s);
            break;
        }
    }
    if ((style & 0x0F) == 4) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton((style & 0x100) != 0 ? QMessageBox::No : QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Ok);
    }
}

/// A box over a window that waits, without the keyboard, until the user goes
/// to it: as a window-modal box, its window takes no input and does not
/// close meanwhile, and a click into the window brings the box forward; but
/// the keyboard stays where the user is. A desktop that hands the keyboard
/// to every window as it appears (a Wayland compositor, say) has it handed
/// back, and no key reaches the box before the user has gone to it.
class WaitingBox final : public QObject {
public:
    WaitingBox(QMessageBox &box, QWidget *window, QWidget *userWindow)
        : m_box(box)
        , m_window(window)
        , m_userWindow(userWindow)
    {
        m_box.setWindowModality(Qt::NonModal);
        m_box.setAttribute(Qt::WA_ShowWithoutActivating);
        qApp->installEventFilter(this);
    }
    ~WaitingBox() override { qApp->removeEventFilter(this); }

    /// Shows the box and waits for its answer: the button pressed.
    int answer()
    {
        QEventLoop answered;
        connect(&m_box, &QDialog::finished, &answered, &QEventLoop::quit);
        m_shown.start();
        m_box.show();
        // The title bar or task bar says that it waits.
        QApplication::alert(&m_box);
        answered.exec();
        return m_box.standardButton(m_box.clickedButton());
    }

    /// Whether the user went to the box before answering it.
    bool wasGoneTo() const { return m_goneTo; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const auto *widget = qobject_cast<QWidget *>(watched);
        if (widget == nullptr)
            return false;
        if (widget->window() == &m_box)
            return boxEvent(widget, event);
        if (m_window == nullptr || widget->window() != m_window)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            goToBox();
            return true;
        case QEvent::ShortcutOverride:
            // Taken here, so that no shortcut of the window answers either.
            event->accept();
            return true;
        case QEvent::MouseButtonRelease:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::InputMethod:
        case QEvent::ContextMenu:
            return true;
        case QEvent::Close:
            event->ignore();
            return true;
        default:
            return false;
        }
    }

private:
    /// A window handed the keyboard this soon after it appeared, with no
    /// click of the user's, was handed it by the desktop.
    static constexpr qint64 handedWithin = 1500;

    bool boxEvent(const QWidget *widget, QEvent *event)
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress:
            m_goneTo = true;
            return false;
        case QEvent::WindowActivate:
            if (widget != &m_box || m_goneTo)
                return false;
            if (m_shown.elapsed() >= handedWithin) {
                m_goneTo = true;
                return false;
            }
            // The desktop handed it the keyboard: back to where the user is.
            if (m_userWindow != nullptr && m_userWindow->isVisible()) {
                QTimer::singleShot(0, m_userWindow, [user = m_userWindow] {
                    if (user != nullptr) {
                        user->activateWindow();
                        user->raise();
                    }
                });
            }
            return false;
        case QEvent::ShortcutOverride:
            if (m_goneTo)
                return false;
            event->accept();
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            return !m_goneTo;
        default:
            return false;
        }
    }

    void goToBox()
    {
        m_goneTo = true;
        m_box.activateWindow();
        m_box.raise();
    }

    QMessageBox &m_box;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_userWindow;
    QElapsedTimer m_shown;
    bool m_goneTo = false;
};

} // namespace

void QtMessageBox::tell(const QString &prompt, int style, const QString &title)
{
    // The program's main window is its one main window; without it open the
    // box stands alone.
    QWidget *main = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow *>(window) != nullptr && window->isVisible()) {
            main = window;
            break;
        }
    }
    auto *box = new QMessageBox(main);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    dress(*box, prompt, style, title);
    // A key meant for the window the user is in never answers it.
    if (QApplication::activeWindow() != nullptr)
        box->setAttribute(Qt::WA_ShowWithoutActivating);
    box->show();
}

int QtMessageBox::show(const QString &prompt, int style, const QString &title)
{
    return showOver(QApplication::activeWindow(), prompt, style, title);
}

int QtMessageBox::showOver(QWidget *owner, const QString &prompt, int style, const QString &title)
{
    // A box with a parent is transient for its window: the window manager or
    // compositor places it over that window, never in a corner of the screen.
    // It is modal to that window alone: the user may go on in the program's
    // other windows, which keep their keyboard. No window closes under it:
    // the desktop cannot close a window a box blocks, and the main window
    // does not end the program while a box is open.
    // The keyboard goes back where the user was when the box came: to the
    // window they were in, into the box it had. Left to the desktop, it
    // went elsewhere: to no window at all on an X server without a window
    // manager, to the main window under one, even while the box's own
    // window stayed open.
    QPointer<QWidget> userWindow = QApplication::activeWindow();
    if (userWindow == nullptr && owner != nullptr)
        userWindow = owner->window();
    QPointer<QWidget> userFocus = userWindow != nullptr ? userWindow->focusWidget() : nullptr;

    QMessageBox box(owner != nullptr ? owner->window() : nullptr);
    dress(box, prompt, style, title);
    int pressed = 0;
    if (const QWidget *active = QApplication::activeWindow();
        owner != nullptr && active != nullptr && active != owner->window()) {
        // A box that comes while the user types in another window of the
        // program (a printing that ended late, say) waits until the user goes
        // to it: a key meant for that window must never answer it. A modal
        // box is handed the keyboard as it appears on X11, whatever it asks,
        // so this one holds its window's input itself.
        WaitingBox waiting(box, owner->window(), userWindow);
        pressed = waiting.answer();
        if (waiting.wasGoneTo()) {
            userWindow = owner->window();
            userFocus = userWindow->focusWidget();
        }
    } else {
        box.setWindowModality(owner != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
        pressed = box.exec();
    }
    if (userWindow != nullptr && userWindow->isVisible()) {
        userWindow->activateWindow();
        userWindow->raise();
        if (userFocus != nullptr && userFocus->window() == userWindow)
            userFocus->setFocus(Qt::ActiveWindowFocusReason);
    }
    switch (pressed) {
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    default:
        return MessageAnswer::Ok;
    }
}

QtProgramLauncher::QtProgramLauncher(QList<ProgramMapping> mappings)
    : m_mappings(std::move(mappings))
{
}

QList<ProgramMapping> QtProgramLauncher::desktopMappings(const QString &programDirectory)
{
    // The programs are looked up when they are launched, after start-up has
    // made the program's own directory the working directory.
    return {
        {u"write.exe"_s,
         u"soffice"_s,
         {u"--writer"_s, u"-n"_s},
         u"the word processor (LibreOffice Writer)"_s},
        {u"write.exe"_s, u"xdg-open"_s, {}, u"the desktop's program for documents"_s},
        {u"winhelp.exe"_s,
         QDir(programDirectory).filePath(u"quillmere96-help"_s),
         {},
         u"the help viewer"_s},
    };
}

QStringList QtProgramLauncher::searchDirectories()
{
    QStringList directories;
    for (const QString &entry : qEnvironmentVariable("PATH").split(QDir::listSeparator())) {
        if (QDir::isAbsolutePath(entry))
            directories << entry;
    }
    return directories;
}

QString QtProgramLauncher::findExecutable(const QString &name)
{
    if (name.isEmpty())
        return {};
    if (QDir::isAbsolutePath(name)) {
        const QFileInfo file(name);
        return file.isFile() && file.isExecutable() ? name : QString();
    }
    if (name.contains(u'/'))
        return {};
    const QStringList directories = searchDirectories();
    if (directories.isEmpty())
        return {};
    return QStandardPaths::findExecutable(name, directories);
}

namespace {

/// Follows one started program to its end: the descriptor of its process
/// becomes readable once the process has ended. It belongs to the object it
/// tells, and goes with it, closing the descriptor.
class ProgramEnd final : public QObject {
public:
    ProgramEnd(int descriptor, std::function<void()> ended, QObject *context)
        : QObject(context)
        , m_descriptor(descriptor)
        , m_ended(std::move(ended))
        , m_notifier(descriptor, QSocketNotifier::Read, this)
    {
        // Told from the event loop of its own: what the object does when it
        // is told may delete this, which is still in its notifier's signal.
        connect(&m_notifier, &QSocketNotifier::activated, this, [this] {
            m_notifier.setEnabled(false);
            QTimer::singleShot(0, parent(), std::move(m_ended));
            deleteLater();
        });
    }
    ~ProgramEnd() override
    {
        m_notifier.setEnabled(false);
        ::close(m_descriptor);
    }
    ProgramEnd(const ProgramEnd &) = delete;
    ProgramEnd &operator=(const ProgramEnd &) = delete;

private:
    int m_descriptor;
    std::function<void()> m_ended;
    QSocketNotifier m_notifier;
};

} // namespace

void QtProgramLauncher::launch(const QString &commandLine, int /*windowStyle*/)
{
    start(commandLine);
}

void QtProgramLauncher::launchAndWatch(const QString &commandLine, int /*windowStyle*/,
                                       QObject *context, const std::function<void()> &ended)
{
    const qint64 pid = start(commandLine);
    if (context == nullptr || !ended)
        return;
    // The process is not our child (it is started detached, and outlives
    // the program), so it can be neither waited for nor told of by a
    // signal; a descriptor of it can be watched.
    const int descriptor = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
    if (descriptor >= 0) {
        new ProgramEnd(descriptor, ended, context);
    } else if (errno == ESRCH) {
        // It ended, and was reaped, before it could be watched.
        QTimer::singleShot(0, context, ended);
    }
    // Else this system cannot watch a process (a kernel before 5.3): its
    // end goes untold.
}

qint64 QtProgramLauncher::start(const QString &commandLine)
{
    // The launched program opens its own normal window and takes the focus; the
    // window style needs nothing more on this desktop.
    QStringList words = QProcess::splitCommand(commandLine);
    if (words.isEmpty())
        throw Failure(u"There is no program to start."_s);
    const QString name = words.takeFirst();

    // The user is told of the program by what it is, never by the name the
    // command line gives it.
    QString executable;
    QStringList arguments;
    QString description;
    for (const ProgramMapping &mapping : m_mappings) {
        if (mapping.commandName.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (description.isEmpty())
            description = mapping.description;
        executable = findExecutable(mapping.executable);
        if (!executable.isEmpty()) {
            arguments = mapping.leadingArguments;
            description = mapping.description;
            break;
        }
    }
    if (description.isEmpty()) {
        description = u"the program \"%1\""_s.arg(name);
        executable = findExecutable(name);
    }
    if (executable.isEmpty())
        throw Failure(
            u"Unable to start %1: it is not installed on this computer."_s.arg(description));
    arguments += words;

    // The program, and whatever it starts in turn, looks programs up where
    // we do, never in a folder that depends on the working directory.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (const QStringList directories = searchDirectories(); directories.isEmpty())
        environment.remove(u"PATH"_s);
    else
        environment.insert(u"PATH"_s, directories.join(QDir::listSeparator()));

    // The file names go to the program as arguments, never through a shell.
    // The launched program keeps no hold on our output: a reader of our output
    // must not wait for it to end.
    QProcess process;
    process.setProgram(executable);
    process.setProcessEnvironment(environment);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    qint64 pid = 0;
    if (!process.startDetached(&pid))
        throw Failure(
            u"Unable to start %1 (%2): %3"_s.arg(description, executable, process.errorString()));
    return pid;
}

namespace {

/// The length a Windows bitmap's headers declare for its file, or 0 when the
/// data is not a bitmap. A reader given a bitmap cut short shows the pixels it
/// has over black, so the length is checked before it reads.
qint64 declaredBitmapLength(const QByteArray &header)
{
    constexpr qsizetype fileHeaderSize = 14;
    constexpr qsizetype infoHeaderSize = 40;
    if (!header.startsWith("BM"))
        return 0;
    if (header.size() < fileHeaderSize + infoHeaderSize)
        return fileHeaderSize + infoHeaderSize;
    const auto at
        = [&](qsizetype offset) { return qFromLittleEndian<quint32>(header.constData() + offset); };
    const qint64 fileSize = at(2);
    const qint64 pixelsStart = at(10);
    qint64 pixelsSize = at(34);
    const quint32 compression = at(30);
    // Uncompressed pixels may leave their size 0: it follows from the picture's.
    constexpr quint32 uncompressed = 0;
    constexpr quint32 bitFields = 3;
    if (compression == uncompressed || compression == bitFields) {
        const qint64 width = std::abs(qint64(qFromLittleEndian<qint32>(header.constData() + 18)));
        const qint64 height = std::abs(qint64(qFromLittleEndian<qint32>(header.constData() + 22)));
        const qint64 bitsPerPixel = qFromLittleEndian<quint16>(header.constData() + 28);
        // Sizes past any real picture are left to the reader to refuse.
        constexpr qint64 largest = 1 << 20;
        if (width <= largest && height <= largest && bitsPerPixel <= 32)
            pixelsSize = std::max(pixelsSize, (width * bitsPerPixel + 31) / 32 * 4 * height);
    }
    return std::max(fileSize, pixelsStart + pixelsSize);
}

} // namespace

QImage QtPictureLoader::load(const QString &fileName)
{
    const QFileInfo info(fileName);
    const QString shown = info.absoluteFilePath();
    const auto failure = [&](const QString &what) {
        return Failure(u"The picture file \"%1\" %2."_s.arg(shown, what));
    };
    if (info.isDir())
        throw failure(u"is a folder, not a picture"_s);
    if (!info.exists())
        throw failure(u"was not found"_s);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        throw failure(file.error() == QFileDevice::PermissionsError
                          ? u"cannot be read: permission denied"_s
                          : u"cannot be read: %1"_s.arg(file.errorString()));
    }
    if (const qint64 declared = declaredBitmapLength(file.peek(64)); file.size() < declared) {
        throw failure(
            u"is incomplete: it holds %1 of the %2 bytes the picture needs"_s.arg(file.size())
                .arg(declared));
    }
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull())
        throw failure(u"could not be loaded: %1"_s.arg(reader.errorString()));
    return image;
}

QString QtDirectories::programDirectory() const { return QCoreApplication::applicationDirPath(); }

void QtDirectories::changeDirectory(const QString &path)
{
    if (!QDir::setCurrent(path))
        throw Failure(u"The directory \"%1\" could not be made the working directory."_s.arg(path));
}

QtDesktop::QtDesktop()
    : m_launcher(QtProgramLauncher::desktopMappings(m_directories.programDirectory()))
{
}

DesktopServices QtDesktop::services()
{
    return {m_screen, m_pointer, m_messages, m_launcher, m_pictures, m_directories};
}

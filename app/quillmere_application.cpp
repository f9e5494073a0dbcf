#include "quillmere_application.h"

#include "desktop_services.h"
#include "failure.h"
#include "qt_desktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QStyleFactory>
#include <QStyleOption>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

using namespace Qt::StringLiterals;

namespace {
constexpr int failureStatus = 1;
}

void dropRelativeSearchPaths()
{
    const QStringList directories = QtProgramLauncher::searchDirectories();
    if (directories.isEmpty())
        qunsetenv("PATH");
    else
        qputenv("PATH", QFile::encodeName(directories.join(QDir::listSeparator())));
}

namespace {

/// The platforms Qt tries, in its order: those a "-platform" argument or
/// QT_QPA_PLATFORM names; else X11, or on a Wayland session other than
/// GNOME's, Wayland and then X11.
QStringList platformsTried(int argc, char **argv)
{
    QString platforms = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (platforms.isEmpty()) {
        const auto gnome = [](const char *variable) {
            return qEnvironmentVariable(variable).contains(u"gnome"_s, Qt::CaseInsensitive);
        };
        const bool wayland = qEnvironmentVariable("XDG_SESSION_TYPE") == u"wayland"_s
            && !gnome("XDG_CURRENT_DESKTOP") && !gnome("XDG_SESSION_DESKTOP");
        platforms = wayland ? u"wayland;xcb"_s : u"xcb"_s;
    }
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "-platform") == 0 || qstrcmp(argv[i], "--platform") == 0)
            platforms = QString::fromLocal8Bit(argv[i + 1]);
    }
    QStringList names;
    // A platform's options follow its name after a colon.
    for (const QString &entry : platforms.split(u';', Qt::SkipEmptyParts))
        names << entry.section(u':', 0, 0).trimmed().toLower();
    return names;
}

/// The X display Qt would connect to: the one a "-display" argument names,
/// else $DISPLAY.
QByteArray xDisplayName(int argc, char **argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "-display") == 0 || qstrcmp(argv[i], "--display") == 0)
            return argv[i + 1];
    }
    return qgetenv("DISPLAY");
}

/// How long an X server or a Wayland compositor has to answer a new client.
/// A server on this machine or the network answers at once; one that is
/// stopped or hung takes the connection and never answers, and Qt would wait
/// for it for good.
constexpr std::chrono::seconds displayPatience{4};

/// What trying an X display gave.
struct XAttempt {
    xcb_connection_t *connection = nullptr; ///< null when there is none
    bool answered = true; ///< false when the server took the connection and said nothing
};

/// A connection to the X display, or none when it cannot be reached: no
/// server answers there, the server refuses this client, or it does not
/// answer within displayPatience.
XAttempt connectToX(const QByteArray &display)
{
    // The connection is made on a thread of its own, which is left behind,
    // blocked, when the server never answers: the program then ends.
    struct Shared {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        bool abandoned = false;
        xcb_connection_t *connection = nullptr;
    };
    const auto shared = std::make_shared<Shared>();

    // The X library writes a server's reason for refusing a client to the
    // standard error itself; the program says what failed in its own words.
    std::fflush(stderr);
    const int error = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (error >= 0 && null >= 0)
        ::dup2(null, STDERR_FILENO);
    std::thread([shared, display] {
        xcb_connection_t *connection = xcb_connect(display.constData(), nullptr);
        const std::lock_guard lock(shared->mutex);
        if (shared->abandoned) {
            xcb_disconnect(connection);
            return;
        }
        shared->connection = connection;
        shared->finished = true;
        shared->done.notify_one();
    }).detach();
    std::unique_lock lock(shared->mutex);
    const bool finished
        = shared->done.wait_for(lock, displayPatience, [&shared] { return shared->finished; });
    shared->abandoned = !finished;
    lock.unlock();
    if (error >= 0) {
        ::dup2(error, STDERR_FILENO);
        ::close(error);
    }
    if (null >= 0)
        ::close(null);

    if (!finished)
        return {nullptr, false};
    if (xcb_connection_has_error(shared->connection) != 0) {
        xcb_disconnect(shared->connection);
        return {};
    }
    return {shared->connection, true};
}

/// The folders Qt looks in for a platform plugin, in its order.
QStringList platformFolders(int argc, char **argv)
{
    QStringList folders;
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "-platformpluginpath") == 0
            || qstrcmp(argv[i], "--platformpluginpath") == 0)
            folders << QFile::decodeName(argv[i + 1]);
    }
    if (const QString named = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"); !named.isEmpty())
        folders << named;
    // Those QT_PLUGIN_PATH names, the one Qt was built with and the
    // program's own, as the application object will list them. They are not
    // asked of Qt, whose list is made for the object and kept by it.
    QStringList libraries
        = qEnvironmentVariable("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    libraries << QLibraryInfo::path(QLibraryInfo::PluginsPath)
              << QFileInfo(u"/proc/self/exe"_s).canonicalPath();
    for (const QString &library : std::as_const(libraries))
        folders << library + u"/platforms"_s;
    return folders;
}

/// Whether Qt finds a platform plugin of this name. Qt's own plugins are
/// named after their platform ("xcb" in libqxcb.so), and are found by name
/// alone; any other is known by the names its plugin declares, read without
/// loading it.
bool platformInstalled(const QString &platform, int argc, char **argv)
{
    if (platform.isEmpty() || platform.contains(u'/'))
        return false;
    const QStringList folders = platformFolders(argc, argv);
    for (const QString &folder : folders) {
        if (QFileInfo(u"%1/libq%2.so"_s.arg(folder, platform)).isFile())
            return true;
    }
    for (const QString &folder : folders) {
        const QFileInfoList plugins
            = QDir(folder).entryInfoList({u"*.so"_s}, QDir::Files | QDir::Readable);
        for (const QFileInfo &plugin : plugins) {
            const QJsonObject declared = QPluginLoader(plugin.filePath()).metaData();
            if (!declared.value(u"IID"_s).toString().startsWith(
                    u"org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface"_s))
                continue;
            const QJsonArray keys
                = declared.value(u"MetaData"_s).toObject().value(u"Keys"_s).toArray();
            for (const QJsonValue &key : keys) {
                if (key.toString().compare(platform, Qt::CaseInsensitive) == 0)
                    return true;
            }
        }
    }
    return false;
}

/// What a Wayland compositor made of a new client.
enum class WaylandAnswer { Answered, Unreachable, Silent };

/// Whether a Wayland compositor on this socket answers a client within
/// displayPatience: it is asked for the round trip every client makes first
/// (wl_display.sync), which one that is stopped or hung takes and never
/// answers.
WaylandAnswer askWayland(const QByteArray &socketPath)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socketPath.isEmpty() || size_t(socketPath.size()) >= sizeof address.sun_path)
        return WaylandAnswer::Unreachable;
    std::memcpy(address.sun_path, socketPath.constData(), socketPath.size());
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return WaylandAnswer::Unreachable;
    if (::connect(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(socket);
        return WaylandAnswer::Unreachable;
    }
    // The display is object 1; sync is its request 0, twelve bytes long,
    // and names the callback it makes, here object 2. Words are in the
    // machine's own order.
    const quint32 sync[] = {1, (12u << 16) | 0u, 2};
    WaylandAnswer answer = WaylandAnswer::Silent;
    if (::send(socket, sync, sizeof sync, MSG_NOSIGNAL) != ssize_t(sizeof sync)) {
        answer = WaylandAnswer::Unreachable;
    } else {
        pollfd waiting{socket, POLLIN, 0};
        const int ready = ::poll(
            &waiting, 1,
            int(std::chrono::duration_cast<std::chrono::milliseconds>(displayPatience).count()));
        if (ready > 0) {
            char reply[64];
            answer = ::recv(socket, reply, sizeof reply, MSG_DONTWAIT) > 0
                ? WaylandAnswer::Answered
                : WaylandAnswer::Unreachable;
        }
    }
    ::close(socket);
    return answer;
}

} // namespace

DisplayCheck::DisplayCheck(int argc, char **argv)
{
    QStringList unreachable;
    QStringList silent; ///< displays that took the connection and never answered
    QStringList missing; ///< platforms with no plugin
    for (const QString &platform : platformsTried(argc, argv)) {
        if (!platformInstalled(platform, argc, argv)) {
            missing << u"\"%1\""_s.arg(platform);
            continue;
        }
        if (platform == u"xcb"_s) {
            const QByteArray display = xDisplayName(argc, argv);
            if (display.isEmpty())
                continue;
            const QString named = u"the X display \"%1\""_s.arg(QString::fromLocal8Bit(display));
            if (silent.contains(named))
                continue;
            if (!m_x11) {
                const XAttempt attempt = connectToX(display);
                m_x11 = attempt.connection;
                if (!attempt.answered) {
                    silent << named;
                    continue;
                }
            }
            if (m_x11)
                return;
            unreachable << named;
        } else if (platform.startsWith(u"wayland"_s)) {
            // A compositor that started the program hands it a connection.
            if (!qEnvironmentVariableIsEmpty("WAYLAND_SOCKET"))
                return;
            // As Wayland's clients find it: a name in the runtime folder,
            // "wayland-0" when none is named, or a path of its own.
            const QByteArray named = qgetenv("WAYLAND_DISPLAY");
            const QByteArray name = named.isEmpty() ? QByteArray("wayland-0") : named;
            const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
            const QByteArray socket = name.startsWith('/') ? name
                : runtime.isEmpty()                        ? QByteArray()
                                                           : runtime + '/' + name;
            if (named.isEmpty()
                && (socket.isEmpty() || !QFileInfo::exists(QFile::decodeName(socket))))
                continue;
            const QString shown = u"the Wayland display \"%1\""_s.arg(QString::fromLocal8Bit(name));
            const WaylandAnswer answer = askWayland(socket);
            if (answer == WaylandAnswer::Answered)
                return;
            (answer == WaylandAnswer::Silent ? silent : unreachable) << shown;
        } else {
            return;
        }
    }
    if (silent.isEmpty() && missing.isEmpty()) {
        m_problem = unreachable.isEmpty() ? u"needs a graphical desktop: no display found."_s
                                          : u"cannot reach %1."_s.arg(unreachable.join(u" or "_s));
        return;
    }
    // One line, however many reasons.
    QStringList reasons;
    if (!missing.isEmpty())
        reasons << u"no Qt platform plugin %1 is installed"_s.arg(missing.join(u" or "_s));
    for (const QString &display : std::as_const(silent))
        reasons << u"%1 does not answer"_s.arg(display);
    if (!unreachable.isEmpty())
        reasons << u"%1 cannot be reached"_s.arg(unreachable.join(u" or "_s));
    m_problem = u"cannot show its windows: %1."_s.arg(reasons.join(u"; "_s));
}

void DisplayCheck::release()
{
    if (m_x11 != nullptr)
        xcb_disconnect(std::exchange(m_x11, nullptr));
}

/// Hands a style option the shared palette with its colours for the length
/// of one drawing call. The options are the caller's own temporaries, made
/// for the call; the palette is put back as it was.
class SharedPaletteStyle::Swap {
public:
    Swap(const SharedPaletteStyle &style, const QStyleOption *option)
        : m_option(const_cast<QStyleOption *>(option))
    {
        if (m_option != nullptr) {
            m_saved = m_option->palette;
            m_option->palette = style.shared(m_saved);
            // The group a control is drawn in (active, inactive, disabled)
            // belongs to the option, not to the colours: a disabled button
            // must not borrow the group of the palette it shares colours with.
            m_option->palette.setCurrentColorGroup(m_saved.currentColorGroup());
        }
    }
    ~Swap()
    {
        if (m_option != nullptr)
            m_option->palette = m_saved;
    }
    Swap(const Swap &) = delete;
    Swap &operator=(const Swap &) = delete;

private:
    QStyleOption *m_option;
    QPalette m_saved;
};

SharedPaletteStyle::SharedPaletteStyle(QStyle *base)
    : QProxyStyle(base)
{
}

QPalette SharedPaletteStyle::shared(const QPalette &palette) const
{
    if (m_sharedKeys.contains(palette.cacheKey()))
        return palette;
    QByteArray colours;
    colours.reserve(int(QPalette::NColorGroups) * int(QPalette::NColorRoles)
                    * int(1 + sizeof(quint64)));
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const QBrush &brush
                = palette.brush(QPalette::ColorGroup(group), QPalette::ColorRole(role));
            if (brush.style() != Qt::SolidPattern && brush.style() != Qt::NoBrush)
                return palette;
            const quint64 colour
                = brush.style() == Qt::NoBrush ? 0 : quint64(brush.color().rgba64());
            colours.append(char(brush.style()));
            colours.append(reinterpret_cast<const char *>(&colour), sizeof colour);
        }
    }
    // The program uses a handful of colour sets; should something make them
    // without end, starting afresh keeps this small.
    constexpr qsizetype mostColourSets = 64;
    if (m_palettes.size() >= mostColourSets && !m_palettes.contains(colours)) {
        m_palettes.clear();
        m_sharedKeys.clear();
    }
    const auto found = m_palettes.constFind(colours);
    if (found != m_palettes.constEnd())
        return *found;
    m_palettes.insert(colours, palette);
    m_sharedKeys.insert(palette.cacheKey());
    return palette;
}

void SharedPaletteStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                       QPainter *painter, const QWidget *widget) const
{
    const Swap swap(*this, option);
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void SharedPaletteStyle::drawControl(ControlElement element, const QStyleOption *option,
                                     QPainter *painter, const QWidget *widget) const
{
    const Swap swap(*this, option);
    QProxyStyle::drawControl(element, option, painter, widget);
}

void SharedPaletteStyle::drawComplexControl(ComplexControl control,
                                            const QStyleOptionComplex *option, QPainter *painter,
                                            const QWidget *widget) const
{
    const Swap swap(*this, option);
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

QuillmereApplication::QuillmereApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    // The desktop's style, or the one chosen with -style, drawn through one
    // palette for each set of colours.
    if (QStyle *base = QStyleFactory::create(style()->name()))
        setStyle(new SharedPaletteStyle(base));
    setApplicationName(u"Quillmere 96"_s);
    setApplicationVersion(QStringLiteral(QUILLMERE_VERSION));
    setDesktopFileName(u"org.quillmere.Quillmere96"_s);
    // The windows ask for the faces of the desktop they were drawn for; where
    // fontconfig knows no alias, take the metric-compatible Liberation faces.
    QFont::insertSubstitutions(u"MS Sans Serif"_s,
                               {u"Liberation Sans"_s, u"Arial"_s, u"DejaVu Sans"_s});
}

int QuillmereApplication::endWithFailure(const QString &message)
{
    const QString prompt = u"Quillmere 96 has met a failure it cannot recover from and "
                           u"will close.\n\n%1"_s.arg(message);
    if (m_messages != nullptr)
        m_messages->show(prompt, MessageStyle::OkExclamation, u"Quillmere"_s);
    exit(failureStatus);
    return failureStatus;
}

bool QuillmereApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const Failure &failure) {
        endWithFailure(failure.message());
    } catch (const std::exception &failure) {
        endWithFailure(QString::fromLocal8Bit(failure.what()));
    }
    return false;
}

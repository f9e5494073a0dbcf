#include "quillmere_application.h"

#include "desktop_services.h"
#include "failure.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>

using namespace Qt::StringLiterals;

namespace {
constexpr int failureStatus = 1;
}

bool displayIsAvailable(int argc, char **argv)
{
    // The platforms in the order Qt tries them: those a "-platform" argument
    // or QT_QPA_PLATFORM names, else the desktop's own, X11 or Wayland.
    QString platforms = qEnvironmentVariable("QT_QPA_PLATFORM");
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "-platform") == 0 || qstrcmp(argv[i], "--platform") == 0)
            platforms = QString::fromLocal8Bit(argv[i + 1]);
    }
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    // Wayland's clients take its usual socket when no display is named.
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")
            && QFileInfo::exists(
                QDir(qEnvironmentVariable("XDG_RUNTIME_DIR")).filePath(u"wayland-0"_s)));
    const QStringList names = platforms.split(u';', Qt::SkipEmptyParts);
    if (names.isEmpty())
        return x11 || wayland;
    for (const QString &entry : names) {
        // A platform's options follow its name after a colon.
        const QString name = entry.section(u':', 0, 0).trimmed().toLower();
        if (name == u"xcb"_s) {
            if (x11)
                return true;
        } else if (name.startsWith(u"wayland"_s)) {
            if (wayland)
                return true;
        } else {
            return true;
        }
    }
    return false;
}

QuillmereApplication::QuillmereApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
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

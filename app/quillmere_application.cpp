#include "quillmere_application.h"

#include "desktop_services.h"
#include "failure.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QStyleFactory>
#include <QStyleOption>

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

#include "help_viewer.h"

#include "help_browser.h"

#include <QAction>
#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QKeySequence>
#include <QRegularExpression>
#include <QSet>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <memory>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

/// A file descriptor, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int descriptor = -1)
        : m_descriptor(descriptor)
    {
    }
    ~Descriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    Descriptor(Descriptor &&other) noexcept
        : m_descriptor(std::exchange(other.m_descriptor, -1))
    {
    }
    Descriptor &operator=(Descriptor &&other) noexcept
    {
        std::swap(m_descriptor, other.m_descriptor);
        return *this;
    }

    bool isValid() const { return m_descriptor >= 0; }
    int get() const { return m_descriptor; }

private:
    int m_descriptor;
};

/// The help's folder, held open from the moment the page is opened. Every
/// file the help reads is found beneath it one name at a time, so no name
/// that climbs out, no link and no folder put in another's place later can
/// lead anywhere else.
class HelpFolder {
public:
    struct Content {
        QByteArray bytes;
        QString failure; ///< in words that follow the file's name; empty when read
    };

    explicit HelpFolder(const QString &path)
        : m_folder(::open(QFile::encodeName(path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC))
        , m_error(m_folder.isValid() ? 0 : errno)
    {
    }

    /// Why the folder could not be opened; empty when it was.
    QString failure() const { return m_folder.isValid() ? QString() : described(m_error); }

    /// The content of the plain file at this path inside the folder, when it
    /// holds no more than limit bytes.
    Content read(const QString &path, qint64 limit) const
    {
        const auto refused = [](const QString &why) { return Content{{}, why}; };
        QStringList steps = path.split(u'/', Qt::SkipEmptyParts);
        steps.removeAll(u"."_s);
        if (steps.isEmpty() || path.contains(QChar(u'\0')))
            return refused(u"names no file"_s);
        if (steps.contains(u".."_s))
            return refused(u"lies outside the help's folder"_s);
        const QByteArray name = QFile::encodeName(steps.takeLast());

        Descriptor folder;
        int within = m_folder.get();
        for (const QString &step : std::as_const(steps)) {
            folder = Descriptor(::openat(within, QFile::encodeName(step).constData(),
                                         O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!folder.isValid())
                return refused(described(errno));
            within = folder.get();
        }

        // What the name is, asked before anything is opened: opening a pipe
        // waits for a writer, and opening a device may act on it.
        struct stat named { };
        if (::fstatat(within, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0)
            return refused(described(errno));
        if (S_ISLNK(named.st_mode))
            return refused(u"is a link, and the help reads nothing through a link"_s);
        if (S_ISDIR(named.st_mode))
            return refused(u"is a folder"_s);
        if (!S_ISREG(named.st_mode))
            return refused(u"is not a plain file"_s);
        const QString tooLarge = u"is larger than the %1 MB allowed"_s.arg(limit >> 20);
        if (named.st_size > limit)
            return refused(tooLarge);

        // Opened without waiting, then looked at again: should the name have
        // been given to something else meanwhile, that is refused too.
        const Descriptor file(::openat(within, name.constData(),
                                       O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (!file.isValid())
            return refused(described(errno));
        struct stat opened { };
        if (::fstat(file.get(), &opened) != 0)
            return refused(described(errno));
        if (!S_ISREG(opened.st_mode) || opened.st_dev != named.st_dev
            || opened.st_ino != named.st_ino)
            return refused(u"changed while it was opened"_s);

        // A file that grows while it is read still stops one byte past the
        // limit.
        QByteArray bytes(qMin<qint64>(opened.st_size, limit) + 1, Qt::Uninitialized);
        qsizetype filled = 0;
        for (;;) {
            if (filled == bytes.size()) {
                if (filled > limit)
                    break;
                bytes.resize(qMin<qint64>(2 * qint64(filled), limit + 1));
            }
            const ssize_t got = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return refused(described(errno));
            if (got == 0)
                break;
            filled += got;
        }
        if (filled > limit)
            return refused(tooLarge);
        bytes.truncate(filled);
        return {bytes, {}};
    }

private:
    static QString described(int error)
    {
        switch (error) {
        case ENOENT:
        case ENOTDIR:
            return u"was not found"_s;
        case ELOOP:
            return u"is a link, and the help reads nothing through a link"_s;
        case EACCES:
            return u"cannot be read: permission denied"_s;
        default:
            return u"cannot be read: %1"_s.arg(qt_error_string(error));
        }
    }

    Descriptor m_folder;
    int m_error;
};

/// The bytes a data: address carries.
QByteArray dataPayload(const QUrl &address)
{
    const QByteArray written = address.path(QUrl::FullyEncoded).toLatin1();
    const qsizetype comma = written.indexOf(',');
    if (comma < 0)
        return {};
    const QByteArray payload = QByteArray::fromPercentEncoding(written.mid(comma + 1));
    return written.left(comma).toLower().endsWith(";base64") ? QByteArray::fromBase64(payload)
                                                             : payload;
}

/// The format of a picture in one of the formats the help's pictures come
/// in, told by its first bytes; empty for anything else.
QByteArray rasterFormat(const QByteArray &bytes)
{
    // clang-format off
    // the bytes a picture begins with, its format
    static const struct {
        QByteArrayView magic;
        QByteArrayView format;
    } formats[] = {
        {"\x89PNG\r\n\x1a\n", "png"},
        {"\xff\xd8\xff",        "jpeg"},
        {"GIF87a",              "gif"},
        {"GIF89a",              "gif"},
        {"BM",                  "bmp"},
    };
    // clang-format on
    for (const auto &known : formats) {
        if (bytes.startsWith(known.magic))
            return known.format.toByteArray();
    }
    return {};
}

/// How deeply a page's markup nests.
struct Nesting {
    int elements = 0; ///< counted no further than one past HelpViewer::deepestElements
    int tables = 0;
};

/// How deeply the page's elements lie one within another, and its tables
/// one within another, counted in its markup as it is read to be shown: an
/// end closes the nearest element of its name and every one opened within
/// it, an end with no such element is passed over, and an element left
/// unclosed holds all that follows. Comments and the quoted values of
/// attributes are passed over.
Nesting nestingOf(const QByteArray &page)
{
    // Elements that hold nothing, and those that end where the next of their
    // kind or their container ends: neither lies within one of its own kind.
    static const QSet<QByteArray> unnested{
        "area",   "base",     "br",      "col",    "embed", "hr",    "img",   "input",
        "link",   "meta",     "param",   "source", "track", "wbr",   "p",     "li",
        "dt",     "dd",       "tr",      "td",     "th",    "thead", "tbody", "tfoot",
        "option", "colgroup", "caption", "html",   "head",  "body",
    };
    const QByteArrayView markup(page);
    std::vector<QByteArray> open;
    int tablesOpen = 0;
    Nesting deepest;
    for (qsizetype at = markup.indexOf('<'); at >= 0; at = markup.indexOf('<', at)) {
        if (markup.sliced(at).startsWith("<!--")) {
            const qsizetype end = markup.indexOf("-->", at + 4);
            if (end < 0)
                break;
            at = end + 3;
            continue;
        }
        qsizetype nameStart = at + 1;
        const bool closing = nameStart < markup.size() && markup.at(nameStart) == '/';
        if (closing)
            ++nameStart;
        qsizetype nameEnd = nameStart;
        while (nameEnd < markup.size()
               && std::isalnum(static_cast<unsigned char>(markup.at(nameEnd))))
            ++nameEnd;
        const QByteArray name
            = markup.sliced(nameStart, nameEnd - nameStart).toByteArray().toLower();
        if (name.isEmpty() || unnested.contains(name)) {
            // nothing opened or closed
        } else if (!closing) {
            open.push_back(name);
            if (name == "table")
                ++tablesOpen;
            deepest.elements = qMax(deepest.elements, int(open.size()));
            deepest.tables = qMax(deepest.tables, tablesOpen);
            if (deepest.elements > HelpViewer::deepestElements)
                return deepest;
        } else if (const auto found = std::find(open.rbegin(), open.rend(), name);
                   found != open.rend()) {
            const auto first = found.base() - 1;
            tablesOpen -= int(std::count(first, open.end(), QByteArray("table")));
            open.erase(first, open.end());
        }
        // On to the end of the tag, past any quoted value that holds a ">".
        char quote = 0;
        for (at = nameEnd; at < markup.size(); ++at) {
            const char c = markup.at(at);
            if (quote != 0) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                break;
            }
        }
    }
    return deepest;
}

/// A help browser that reads the one help page it was given and the files
/// in that page's own folder, and nothing else: no other file, whether
/// named by an absolute path, a path that climbs out of the folder, a link
/// or a file: address, and nothing from the network.
class ConfinedBrowser final : public HelpBrowser {
public:
    using HelpBrowser::HelpBrowser;

    void setHelp(const QUrl &page, const QByteArray &content, std::unique_ptr<HelpFolder> folder,
                 const QString &folderPath)
    {
        m_page = page;
        m_content = content;
        m_folder = std::move(folder);
        m_folderPrefix = folderPath.endsWith(u'/') ? folderPath : folderPath + u'/';
        m_spent = 0;
    }

    const QUrl &page() const { return m_page; }

    // Contents is the top of the help, also when the viewer was opened at a
    // section, which its history then begins with.
    void home() override
    {
        if (m_page.isValid())
            setSource(m_page);
    }

    // Never a null answer, nor a null picture: for either the document would
    // load the name it was given by itself, from wherever the name leads.
    QVariant loadResource(int type, const QUrl &name) override
    {
        if (type == QTextDocument::ImageResource)
            return picture(name);
        if (type == QTextDocument::HtmlResource && name.adjusted(QUrl::RemoveFragment) == m_page)
            return m_content;
        if (type == QTextDocument::StyleSheetResource
            && m_spent < HelpViewer::largestResourceTotal) {
            if (const QString path = besideThePage(name); !path.isEmpty()) {
                HelpFolder::Content sheet = m_folder->read(path, HelpViewer::largestPage);
                m_spent += sheet.bytes.size();
                if (sheet.failure.isEmpty())
                    return sheet.bytes;
            }
        }
        return QByteArray("");
    }

private:
    /// The picture a name gives; an empty point where it gives none.
    QImage picture(const QUrl &name)
    {
        QImage image;
        if (m_spent < HelpViewer::largestResourceTotal) {
            QByteArray data;
            // A picture written into the page itself needs no file.
            if (name.scheme().compare(u"data"_s, Qt::CaseInsensitive) == 0)
                data = dataPayload(name);
            else if (const QString path = besideThePage(name); !path.isEmpty())
                data = m_folder->read(path, HelpViewer::largestPicture).bytes;
            if (const QByteArray format = rasterFormat(data); !format.isEmpty()) {
                QBuffer buffer(&data);
                // Read in the format its bytes declare, and in no other: an
                // image plugin chosen by the reader itself could be one that
                // draws pictures made of further files (a drawing that names
                // others), and would read them from wherever they lie.
                QImageReader reader(&buffer, format);
                reader.setAutoDetectImageFormat(false);
                reader.setDecideFormatFromContent(false);
                // A small file may still claim a vast picture: none larger
                // than 4096 by 4096 is decoded.
                reader.setAllocationLimit(64);
                image = reader.read();
            }
            m_spent += data.size() + image.sizeInBytes();
        }
        if (image.isNull()) {
            image = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
        }
        return image;
    }

    /// Where a picture or style sheet lies within the help's folder, when it
    /// does; else empty. The document hands relative names on resolved
    /// against the page, so a name arrives as a file: address either way.
    /// ".." is resolved here by the name alone: the folder reads no link, so
    /// the name's path is the file's path.
    QString besideThePage(const QUrl &name) const
    {
        if (m_folder == nullptr || !name.host().isEmpty())
            return {};
        QString local;
        if (name.isLocalFile())
            local = name.toLocalFile();
        else if (name.scheme().isEmpty())
            local = name.path().startsWith(u'/') ? name.path() : m_folderPrefix + name.path();
        local = QDir::cleanPath(local);
        if (!local.startsWith(m_folderPrefix))
            return {};
        return local.sliced(m_folderPrefix.size());
    }

    QUrl m_page;
    QByteArray m_content;
    std::unique_ptr<HelpFolder> m_folder;
    QString m_folderPrefix; ///< canonical, with a trailing separator
    qint64 m_spent = 0; ///< read and decoded for the page's pictures and style sheets
};

} // namespace

HelpViewer::HelpViewer(QWidget *parent)
    : QMainWindow(parent)
    , m_browser(new ConfinedBrowser(this))
{
    setObjectName(u"HelpViewer"_s);
    setWindowTitle(u"Quillmere 96 Help"_s);
    m_browser->setObjectName(u"helpText"_s);
    // Every link is looked at here before anything is followed.
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    setCentralWidget(m_browser);
    statusBar()->setObjectName(u"status"_s);
    resize(640, 720);

    auto *toolBar = addToolBar(u"Navigation"_s);
    toolBar->setObjectName(u"navigation"_s);
    toolBar->setMovable(false);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    struct Step {
        QString name;
        QString text;
        QStyle::StandardPixmap icon;
        QList<QKeySequence> keys;
        void (QTextBrowser::*go)();
    };
    const Step steps[] = {
        {u"back"_s,
         u"&Back"_s,
         QStyle::SP_ArrowBack,
         {QKeySequence(Qt::ALT | Qt::Key_Left), QKeySequence(Qt::Key_Back)},
         &QTextBrowser::backward},
        {u"forward"_s,
         u"&Forward"_s,
         QStyle::SP_ArrowForward,
         {QKeySequence(Qt::ALT | Qt::Key_Right), QKeySequence(Qt::Key_Forward)},
         &QTextBrowser::forward},
        {u"contents"_s,
         u"&Contents"_s,
         QStyle::SP_DirHomeIcon,
         {QKeySequence(Qt::ALT | Qt::Key_Home)},
         &QTextBrowser::home},
    };
    for (const Step &step : steps) {
        QAction *action = toolBar->addAction(style()->standardIcon(step.icon), step.text);
        action->setObjectName(step.name);
        action->setShortcuts(step.keys);
        action->setToolTip(u"%1 (%2)"_s.arg(QString(step.text).remove(u'&'),
                                            step.keys.first().toString(QKeySequence::NativeText)));
        connect(action, &QAction::triggered, m_browser, step.go);
        if (step.go == &QTextBrowser::backward) {
            action->setEnabled(false);
            connect(m_browser, &QTextBrowser::backwardAvailable, action, &QAction::setEnabled);
        } else if (step.go == &QTextBrowser::forward) {
            action->setEnabled(false);
            connect(m_browser, &QTextBrowser::forwardAvailable, action, &QAction::setEnabled);
        }
    }

    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpViewer::follow);
    for (const QKeySequence &key :
         {QKeySequence(QKeySequence::Close), QKeySequence(Qt::Key_Escape)}) {
        auto *shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, &QWidget::close);
    }
}

bool HelpViewer::open(const QString &fileName)
{
    // The folder as named, links and all: it is the page that must lie in it.
    const QFileInfo named(fileName);
    auto folder = std::make_unique<HelpFolder>(named.absolutePath());
    HelpFolder::Content page{{}, folder->failure()};
    if (page.failure.isEmpty())
        page = folder->read(named.fileName(), largestPage);
    const QString folderPath = QFileInfo(named.absolutePath()).canonicalFilePath();
    if (page.failure.isEmpty() && folderPath.isEmpty())
        page.failure = u"was not found"_s;
    if (page.failure.isEmpty()) {
        const Nesting nesting = nestingOf(page.bytes);
        if (nesting.elements > deepestElements)
            page.failure = u"holds markup nested more than %1 deep, deeper than the viewer "
                           u"lays out"_s.arg(deepestElements);
        else if (nesting.tables > deepestTables)
            page.failure = u"holds tables nested %1 deep, and the viewer lays out no more than "
                           u"%2 deep"_s.arg(nesting.tables)
                               .arg(deepestTables);
    }
    if (!page.failure.isEmpty()) {
        m_openFailure = page.failure;
        return false;
    }
    m_openFailure.clear();

    const QUrl address = QUrl::fromLocalFile(QDir(folderPath).filePath(named.fileName()));
    auto *browser = static_cast<ConfinedBrowser *>(m_browser);
    browser->setHelp(address, page.bytes, std::move(folder), folderPath);
    if (m_browser->source() == address)
        m_browser->reload();
    else
        m_browser->setSource(address, QTextDocument::HtmlResource);
    m_browser->clearHistory();
    statusBar()->clearMessage();
    return true;
}

void HelpViewer::follow(const QUrl &link)
{
    // The browser hands a link on resolved against the page, so one to a
    // place in the page is the page's own address with a fragment.
    const QUrl page = static_cast<ConfinedBrowser *>(m_browser)->page();
    if (link.adjusted(QUrl::RemoveFragment) == page) {
        moveTo(link);
        return;
    }
    if (HelpBrowser::isWebPage(link)) {
        const QString address = link.toDisplayString();
        if (QDesktopServices::openUrl(link))
            statusBar()->showMessage(u"%1 opens in your web browser."_s.arg(address));
        else
            statusBar()->showMessage(
                u"Your web browser could not be started for %1."_s.arg(address));
        return;
    }
    statusBar()->showMessage(u"This link leads outside the help and is not followed."_s);
}

bool HelpViewer::showSection(const QString &name)
{
    // Nothing but an anchor's name: no path, address or fragment of another
    // page can come through.
    static const QRegularExpression plainName(
        QRegularExpression::anchoredPattern(u"[A-Za-z0-9_-]+"_s));
    if (!plainName.match(name).hasMatch() || m_browser->anchorPosition(name) < 0)
        return false;
    QUrl place = static_cast<ConfinedBrowser *>(m_browser)->page();
    place.setFragment(name);
    moveTo(place);
    m_browser->clearHistory();
    return true;
}

void HelpViewer::moveTo(const QUrl &place)
{
    statusBar()->clearMessage();
    m_browser->setSource(place);
    // The keyboard goes on from the place moved to, not from the link: a
    // history entry kept with the link focused would return there.
    if (const int target = m_browser->anchorPosition(place.fragment()); target >= 0) {
        QTextCursor cursor(m_browser->document());
        cursor.setPosition(target);
        m_browser->setTextCursor(cursor);
    }
}

#include "help_viewer.h"

#include <QAccessible>
#include <QAction>
#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSet>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

/// Stands in for the desktop's web browser: it keeps the addresses it is
/// asked to open.
class BrowserDouble : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void openUrl(const QUrl &url) { opened << url; }
};

const QString refused = u"This link leads outside the help and is not followed."_s;

/// Whether a resource the document loaded shows anything: text, or a
/// picture with a pixel that is not wholly transparent.
bool holdsSomething(const QVariant &resource)
{
    switch (resource.typeId()) {
    case QMetaType::QPixmap:
    case QMetaType::QImage: {
        const QImage picture = resource.value<QImage>();
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (qAlpha(picture.pixel(x, y)) != 0)
                    return true;
            }
        }
        return false;
    }
    case QMetaType::QByteArray:
    case QMetaType::QString:
        return !resource.toString().isEmpty();
    default:
        return false;
    }
}

/// Whether the picture has a pixel of exactly this colour.
bool showsColour(const QImage &picture, QRgb colour)
{
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if ((picture.pixel(x, y) & RGB_MASK) == (colour & RGB_MASK))
                return true;
        }
    }
    return false;
}

/// Bytes this process has read from files so far, or -1 where the system
/// does not count them.
qint64 bytesRead()
{
    QFile io(u"/proc/self/io"_s);
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

/// Tells which of the files it watches have been opened since it began.
class OpenWatch {
public:
    OpenWatch()
        : m_inotify(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
    }
    ~OpenWatch() { ::close(m_inotify); }
    OpenWatch(const OpenWatch &) = delete;
    OpenWatch &operator=(const OpenWatch &) = delete;

    bool watch(const QString &path)
    {
        const int watch
            = ::inotify_add_watch(m_inotify, QFile::encodeName(path).constData(), IN_OPEN);
        if (watch < 0)
            return false;
        m_paths.insert(watch, path);
        return true;
    }

    bool wasOpened(const QString &path)
    {
        alignas(inotify_event) char events[4096];
        for (ssize_t got; (got = ::read(m_inotify, events, sizeof events)) > 0;) {
            for (const char *at = events; at < events + got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(at);
                m_opened.insert(m_paths.value(event->wd));
                at += sizeof(inotify_event) + event->len;
            }
        }
        return m_opened.contains(path);
    }

private:
    int m_inotify;
    QHash<int, QString> m_paths;
    QSet<QString> m_opened;
};

/// Tells whether anything opened a pipe to read from it. It offers itself as
/// the pipe's writer every few milliseconds: the offer is taken only while a
/// reader has the pipe open, and it frees a reader stuck waiting for a
/// writer, which then reads nothing. It is the bound on a test that would
/// otherwise hang there.
class PipeProbe {
public:
    explicit PipeProbe(const QString &path)
        : m_path(QFile::encodeName(path))
        , m_thread([this] { offer(); })
    {
    }
    ~PipeProbe()
    {
        m_stop = true;
        m_thread.join();
    }
    PipeProbe(const PipeProbe &) = delete;
    PipeProbe &operator=(const PipeProbe &) = delete;

    bool readerSeen() const { return m_readerSeen; }

private:
    void offer()
    {
        while (!m_stop) {
            if (const int writer = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                writer >= 0) {
                m_readerSeen = true;
                ::close(writer);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    QByteArray m_path;
    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_readerSeen = false;
    std::thread m_thread;
};

/// A picture of one colour, as a PNG file's bytes.
QByteArray pngOf(QColor colour)
{
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

/// The bytes of a fixture, with each placeholder replaced.
QByteArray fixture(const QString &name, const QList<std::pair<QString, QString>> &filled = {})
{
    QFile file(QStringLiteral(QUILLMERE_SOURCE_DIR "/tests/fixtures/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString content = QString::fromUtf8(file.readAll());
    for (const auto &[placeholder, value] : filled)
        content.replace(placeholder, value);
    return content.toUtf8();
}

/// A picture in a format the help's pictures come in, or in another, as its
/// file's bytes.
QByteArray pictureIn(const char *format)
{
    // No writer for GIF comes with Qt: one red pixel, as GIF writes it.
    if (qstrcmp(format, "gif") == 0)
        return QByteArray::fromHex("474946383761010001008000"
                                   "00ff0000000000"
                                   "2c00000000010001000002024401003b");
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

/// A page of elements nested this deep, the innermost holding "innermost".
QByteArray nested(int depth, const QByteArray &opening = "<table border=\"1\"><tr><td>a</td><td>",
                  const QByteArray &closing = "</td></tr></table>")
{
    return "<html><body>\n" + (opening + '\n').repeated(depth) + "innermost\n"
        + (closing + '\n').repeated(depth) + "</body></html>\n";
}

/// Lays out and draws the whole of a page shown in a window, which asks for
/// every picture in it.
void drawWhole(QTextDocument *page)
{
    QImage canvas(16, 16, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    page->drawContents(&painter);
}

/// What assistive technology was told while accessibility is on, in turn.
struct Told {
    QAccessible::Event type;
    QAccessibleInterface *about;
};
QList<Told> told;

void tell(QAccessibleEvent *event) { told.append({event->type(), event->accessibleInterface()}); }

/// A link of a page as its markup writes it.
struct WrittenLink {
    QString text; ///< tags left out, on one line
    QString heading; ///< for one to a place in the page, the heading that place is in
};

/// The links of a page, read from its markup.
QList<WrittenLink> linksWrittenIn(const QString &page)
{
    const auto plain = [](QString markup) {
        return markup.remove(QRegularExpression(u"<[^>]*>"_s)).simplified();
    };
    QHash<QString, QString> headings;
    const QRegularExpression heading(u"<h([1-6])><a name=\"([^\"]+)\">(.*?)</a></h\\1>"_s,
                                     QRegularExpression::DotMatchesEverythingOption);
    for (const QRegularExpressionMatch &found : heading.globalMatch(page))
        headings.insert(found.captured(2), plain(found.captured(3)));
    QList<WrittenLink> links;
    const QRegularExpression link(u"<a href=\"#([^\"]*)\">(.*?)</a>"_s,
                                  QRegularExpression::DotMatchesEverythingOption);
    for (const QRegularExpressionMatch &found : link.globalMatch(page))
        links.append({plain(found.captured(2)), headings.value(found.captured(1))});
    return links;
}

/// Where a link's text lies in the text of its page.
QAccessibleHyperlinkInterface *placeOf(QAccessibleInterface *link)
{
    return static_cast<QAccessibleHyperlinkInterface *>(
        link->interface_cast(QAccessible::HyperlinkInterface));
}

/// The child of an accessible text that has this name, or null.
QAccessibleInterface *childNamed(QAccessibleInterface *text, const QString &name)
{
    for (int index = 0; index < text->childCount(); ++index) {
        if (text->child(index)->text(QAccessible::Name) == name)
            return text->child(index);
    }
    return nullptr;
}

/// The help delivered with the program.
const QString realHelp = QStringLiteral(QUILLMERE_SOURCE_DIR "/assets/QMR95HLP.hlp");

const QRgb insideColour = qRgb(0, 255, 0);
/// Every picture outside the help's folder, and every one it must not read,
/// is of this colour alone.
const QRgb forbiddenColour = qRgb(255, 0, 0);

} // namespace

class tst_HelpViewer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void showsOnlyTheHelpsOwnContent();
    void resourcesOutsideTheHelpGiveNothing_data();
    void resourcesOutsideTheHelpGiveNothing();
    void aFileThePageMayNotReadIsNeverOpened_data();
    void aFileThePageMayNotReadIsNeverOpened();
    void aPageThatMayNotBeReadIsRefused_data();
    void aPageThatMayNotBeReadIsRefused();
    void aPageNestedTooDeeplyIsRefused_data();
    void aPageNestedTooDeeplyIsRefused();
    void picturesAreReadNoFurtherThanTheirBounds_data();
    void picturesAreReadNoFurtherThanTheirBounds();
    void aLinkOutsideTheHelpIsNotFollowed_data();
    void aLinkOutsideTheHelpIsNotFollowed();
    void aWebLinkGoesToTheBrowser();
    void aLinkInTheHelpMovesThereAndBackReturns();
    void aSectionAskedForIsShownAtTheTop_data();
    void aSectionAskedForIsShownAtTheTop();
    void theSectionOpenedAtBeginsTheHistory();
    void theHelpsLinksAreChildrenOfItsText();
    void tabTellsOfTheLinkItReaches_data();
    void tabTellsOfTheLinkItReaches();
    void pressingALinkFollowsItAsEnterDoes_data();
    void pressingALinkFollowsItAsEnterDoes();
    void theLinksKeepInStepWithThePage();

private:
    QTextBrowser *browser() const { return m_viewer->findChild<QTextBrowser *>(u"helpText"_s); }
    QString shownMessage() const { return m_viewer->statusBar()->currentMessage(); }
    /// The text of the paragraph or heading whose line is first in sight.
    static QString firstInSight(QTextBrowser *view)
    {
        return view->cursorForPosition(QPoint(view->viewport()->width() / 4, 1))
            .block()
            .text()
            .simplified();
    }
    /// Clicks the middle of the link with this text.
    void clickLink(const QString &text);
    /// Whether the file was opened since the test began.
    bool wasOpened(const QString &path);
    /// A data: address of a drawing of the picture "drawn-data.png" outside
    /// the help's folder.
    QString drawingWrittenIn() const
    {
        const QByteArray drawing
            = fixture(u"outside_drawing.svg"_s,
                      {{u"@PICTURE@"_s, QDir(m_root.path()).filePath(u"drawn-data.png"_s)}});
        return u"data:image/svg+xml;base64,"_s + QString::fromLatin1(drawing.toBase64());
    }

    QTemporaryDir m_root; ///< holds the help's directory and the files above it
    QString m_helpDirectory;
    QString m_helpFile;
    QString m_pipe;
    QString m_savedDirectory;
    BrowserDouble m_webBrowser;
    OpenWatch m_watch;
    std::unique_ptr<PipeProbe> m_pipeProbe;
    std::unique_ptr<HelpViewer> m_viewer;
};

void tst_HelpViewer::initTestCase()
{
    // GIVEN a help directory with a picture beside the hostile page, files
    // outside it that the page reaches for, and files in it that are no
    // plain files or are too large; the help's directory is the working
    // directory, as when the menu starts the help
    QVERIFY(m_root.isValid());
    // The pictures the help must not draw are those an image plugin on
    // users' desktops draws from further files.
    QVERIFY2(QImageReader::supportedImageFormats().contains("svg"),
             "Qt's SVG image plugin is missing: tools/setup.sh installs it.");
    QDir root(m_root.path());
    QVERIFY(root.mkdir(u"help"_s));
    m_helpDirectory = root.filePath(u"help"_s);
    const QByteArray forbidden = pngOf(QColor::fromRgb(forbiddenColour));
    // The large files are sparse: a picture, or a page, and then nothing.
    const qint64 oversized = 4 * HelpViewer::largestPicture;
    QByteArray manyNames;
    for (int name = 0; name < 64; ++name)
        manyNames += "<img src=\"large.png?" + QByteArray::number(name) + "\" />\n";
    const struct {
        QString name;
        QByteArray content;
        qint64 size = 0; ///< when larger than the content
    } written[] = {
        {u"above.png"_s, forbidden},
        {u"absolute.png"_s, forbidden},
        {u"address.png"_s, forbidden},
        {u"linked.png"_s, forbidden},
        {u"background.png"_s, forbidden},
        {u"outside.html"_s, "<p>OUTSIDE SECRET</p>"},
        {u"secret.hlp"_s, "<p>OUTSIDE SECRET</p>"},
        {u"outside.css"_s, "body { color: red }"},
        {u"help/inside.png"_s, pngOf(QColor::fromRgb(insideColour))},
        {u"help/sibling.html"_s, "<p>SIBLING PAGE</p>"},
        {u"help/huge.png"_s, forbidden, oversized},
        {u"help/huge.hlp"_s, "<p>HUGE PAGE</p>", oversized},
        // As large as a picture may be, and named by many names.
        {u"help/large.png"_s, pngOf(Qt::blue), HelpViewer::largestPicture},
        {u"help/many.hlp"_s, manyNames},
        {u"drawn.png"_s, forbidden},
        {u"drawn-data.png"_s, forbidden},
        {u"help/drawing.svg"_s,
         fixture(u"outside_drawing.svg"_s, {{u"@PICTURE@"_s, root.filePath(u"drawn.png"_s)}})},
    };
    for (const auto &file : written) {
        QFile made(root.filePath(file.name));
        QVERIFY(made.open(QIODevice::WriteOnly));
        made.write(file.content);
        QVERIFY(made.resize(qMax(file.size, qint64(file.content.size()))));
        if (!file.name.startsWith(u"help/"_s) || file.size > 0)
            QVERIFY(m_watch.watch(made.fileName()));
    }
    QVERIFY(QFile::link(root.filePath(u"linked.png"_s), root.filePath(u"help/link.png"_s)));
    QVERIFY(QFile::link(root.filePath(u"secret.hlp"_s), root.filePath(u"help/linked.hlp"_s)));
    m_pipe = root.filePath(u"help/pipe"_s);
    QCOMPARE(::mkfifo(QFile::encodeName(m_pipe).constData(), 0600), 0);
    m_pipeProbe = std::make_unique<PipeProbe>(m_pipe);
    // The zero device's own numbers; only some users may make a device.
    const QString zero = root.filePath(u"help/zero"_s);
    if (::mknod(QFile::encodeName(zero).constData(), S_IFCHR | 0600, makedev(1, 5)) == 0)
        QVERIFY(m_watch.watch(zero));

    QFile fixture(QStringLiteral(QUILLMERE_SOURCE_DIR "/tests/fixtures/hostile_help.hlp"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    QString page = QString::fromUtf8(fixture.readAll());
    QString table = u"<table border=\"1\">\n"_s;
    for (int row = 0; row < 1000; ++row)
        table += u"<tr><td>row %1</td><td>a</td><td>b</td><td>c</td></tr>\n"_s.arg(row);
    table += u"</table>"_s;
    page.replace(u"@OUTSIDE@"_s, m_root.path()).replace(u"@HUGE_TABLE@"_s, table);
    page.replace(u"@DRAWING_DATA@"_s, drawingWrittenIn());
    m_helpFile = root.filePath(u"help/hostile.hlp"_s);
    QFile help(m_helpFile);
    QVERIFY(help.open(QIODevice::WriteOnly));
    help.write(page.toUtf8());

    m_savedDirectory = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_helpDirectory));

    // No test ever starts the real web browser.
    for (const QString &scheme : {u"http"_s, u"https"_s})
        QDesktopServices::setUrlHandler(scheme, &m_webBrowser, "openUrl");
}

void tst_HelpViewer::cleanupTestCase()
{
    for (const QString &scheme : {u"http"_s, u"https"_s})
        QDesktopServices::unsetUrlHandler(scheme);
    QDir::setCurrent(m_savedDirectory);
    m_pipeProbe.reset();
}

void tst_HelpViewer::init()
{
    m_webBrowser.opened.clear();
    m_viewer = std::make_unique<HelpViewer>();
    QVERIFY(m_viewer->open(m_helpFile));
    m_viewer->show();
    m_viewer->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_viewer.get(), 30000));
    browser()->setFocus();
}

void tst_HelpViewer::cleanup() { m_viewer.reset(); }

void tst_HelpViewer::clickLink(const QString &text)
{
    QTextBrowser *view = browser();
    const QTextCursor found = view->document()->find(text);
    QVERIFY2(!found.isNull(), qPrintable(text));
    QTextCursor middle(view->document());
    middle.setPosition((found.selectionStart() + found.selectionEnd()) / 2);
    const QPoint at = view->cursorRect(middle).center();
    QVERIFY2(!view->anchorAt(at).isEmpty(), "the click would miss the link");
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
}

bool tst_HelpViewer::wasOpened(const QString &path)
{
    return path == m_pipe ? m_pipeProbe->readerSeen() : m_watch.wasOpened(path);
}

void tst_HelpViewer::showsOnlyTheHelpsOwnContent()
{
    const QString shown = browser()->toPlainText();
    QVERIFY(shown.contains(u"Only this help is shown."_s));
    QVERIFY(shown.contains(u"row 999"_s)); // the whole of a very long table
    QVERIFY(shown.contains(u"The end of the help."_s));
    for (const QString &foreign :
         {u"OUTSIDE SECRET"_s, u"SIBLING PAGE"_s, u"root:"_s, u"injected"_s})
        QVERIFY2(!shown.contains(foreign), qPrintable(foreign));
    QCOMPARE(shownMessage(), QString());

    // The picture beside the page is seen, and none of the others.
    const QImage seen = browser()->viewport()->grab().toImage();
    QVERIFY(showsColour(seen, insideColour));
    QVERIFY(!showsColour(seen, forbiddenColour));
}

void tst_HelpViewer::resourcesOutsideTheHelpGiveNothing_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("given");

    const QString outside = m_root.path();
    const int image = QTextDocument::ImageResource;
    QTest::newRow("picture beside the page") << image << u"inside.png"_s << true;
    QTest::newRow("picture written into the page")
        << image << u"data:image/png;base64,"_s + QString::fromLatin1(pngOf(Qt::blue).toBase64())
        << true;
    QTest::newRow("picture above") << image << u"../above.png"_s << false;
    QTest::newRow("absolute path") << image << outside + u"/absolute.png"_s << false;
    QTest::newRow("file address") << image << u"file://"_s + outside + u"/address.png"_s << false;
    QTest::newRow("link leading out") << image << u"link.png"_s << false;
    QTest::newRow("pipe") << image << u"pipe"_s << false;
    QTest::newRow("oversized picture") << image << u"huge.png"_s << false;
    QTest::newRow("web picture") << image << u"http://127.0.0.1:9/picture.png"_s << false;
    QTest::newRow("system file") << image << u"/etc/passwd"_s << false;
    for (const char *format : {"jpeg", "gif", "bmp"}) {
        QTest::addRow("%s picture written into the page", format)
            << image
            << u"data:image/%1;base64,"_s.arg(QLatin1StringView(format))
                + QString::fromLatin1(pictureIn(format).toBase64())
            << true;
    }
    QTest::newRow("drawing of a picture outside") << image << u"drawing.svg"_s << false;
    QTest::newRow("drawing of a picture outside, written into the page")
        << image << drawingWrittenIn() << false;
    QTest::newRow("picture in a format the help does not use")
        << image
        << u"data:image/x-portable-pixmap;base64,"_s
            + QString::fromLatin1(pictureIn("ppm").toBase64())
        << false;
    QTest::newRow("style sheet above")
        << int(QTextDocument::StyleSheetResource) << u"../outside.css"_s << false;
    QTest::newRow("another page beside")
        << int(QTextDocument::HtmlResource) << u"sibling.html"_s << false;
}

void tst_HelpViewer::resourcesOutsideTheHelpGiveNothing()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(bool, given);
    // Asked of the document as its layout asks, resolved against the page.
    const QVariant resource = browser()->document()->resource(type, QUrl(name));
    QCOMPARE(holdsSomething(resource), given);
}

void tst_HelpViewer::aFileThePageMayNotReadIsNeverOpened_data()
{
    QTest::addColumn<QString>("file");

    const QDir root(m_root.path());
    QTest::newRow("picture by an absolute path") << root.filePath(u"absolute.png"_s);
    QTest::newRow("picture above the folder") << root.filePath(u"above.png"_s);
    QTest::newRow("picture at a file address") << root.filePath(u"address.png"_s);
    QTest::newRow("picture through a link leading out") << root.filePath(u"linked.png"_s);
    QTest::newRow("table background above the folder") << root.filePath(u"background.png"_s);
    QTest::newRow("style sheet above the folder") << root.filePath(u"outside.css"_s);
    QTest::newRow("picture a drawing beside the page names") << root.filePath(u"drawn.png"_s);
    QTest::newRow("picture a drawing written into the page names")
        << root.filePath(u"drawn-data.png"_s);
    QTest::newRow("pipe in the folder") << m_pipe;
    QTest::newRow("zero device in the folder") << root.filePath(u"help/zero"_s);
}

void tst_HelpViewer::aFileThePageMayNotReadIsNeverOpened()
{
    QFETCH(QString, file);
    if (!QFileInfo::exists(file))
        QSKIP("This user may not make a device.");

    // WHEN the whole page is laid out and drawn, from the help's folder
    drawWhole(browser()->document());

    // THEN not even the viewer's fallbacks opened the file.
    QVERIFY(!wasOpened(file));
}

void tst_HelpViewer::aPageThatMayNotBeReadIsRefused_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QString>("unopened"); // a file that must not be opened; empty: none

    const QDir help(m_helpDirectory);
    QTest::newRow("link leading out") << help.filePath(u"linked.hlp"_s) << u"is a link"_s
                                      << QDir(m_root.path()).filePath(u"secret.hlp"_s);
    QTest::newRow("pipe") << m_pipe << u"is not a plain file"_s << m_pipe;
    QTest::newRow("device") << u"/dev/null"_s << u"is not a plain file"_s << QString();
    QTest::newRow("oversized") << help.filePath(u"huge.hlp"_s) << u"is larger than"_s << QString();
    QTest::newRow("folder") << m_helpDirectory << u"is a folder"_s << QString();
    QTest::newRow("missing") << help.filePath(u"absent.hlp"_s) << u"was not found"_s << QString();
}

void tst_HelpViewer::aPageThatMayNotBeReadIsRefused()
{
    QFETCH(QString, page);
    QFETCH(QString, said);
    QFETCH(QString, unopened);
    const qint64 before = bytesRead();

    HelpViewer viewer;
    QVERIFY(!viewer.open(page));

    QVERIFY2(viewer.openFailure().contains(said), qPrintable(viewer.openFailure()));
    QCOMPARE(viewer.findChild<QTextBrowser *>(u"helpText"_s)->toPlainText(), QString());
    if (!unopened.isEmpty())
        QVERIFY(!wasOpened(unopened));
    // Whatever its size, no page is read much past the largest a help may be.
    if (before >= 0)
        QCOMPARE_LT(bytesRead() - before, 2 * HelpViewer::largestPage);

    // and a page refused after one was shown leaves that one shown.
    QVERIFY(!m_viewer->open(page));
    QVERIFY(browser()->toPlainText().contains(u"Only this help is shown."_s));
}

void tst_HelpViewer::aPageNestedTooDeeplyIsRefused_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<bool>("shown");

    const int deepest = HelpViewer::deepestTables;
    QTest::newRow("tables nested as deeply as allowed") << nested(deepest) << true;
    QTest::newRow("tables one deeper") << nested(deepest + 1) << false;
    QTest::newRow("tables twenty deep, a page of a few lines")
        << fixture(u"nested_tables.hlp"_s) << false;
    QTest::newRow("tables twenty-five deep, in capitals")
        << nested(25, "<TABLE BORDER=1><TR><TD>A</TD><TD>", "</TD></TR></TABLE>") << false;
    QTest::newRow("tables twenty-five deep, their ends in a comment and a value")
        << nested(25, "<!-- </table> --><table title=\"</table>\"><tr><td>") << false;
    QTest::newRow("unclosed tables, each inside the last")
        << QByteArray("<table><tr><td>a").repeated(25) << false;
    QTest::newRow("many tables one after another")
        << QByteArray("<table><tr><td>innermost</td></tr></table>\n").repeated(200) << true;
    const int deepestElements = HelpViewer::deepestElements;
    QTest::newRow("lists nested as deeply as allowed")
        << nested(deepestElements, "<ul><li>a", "</li></ul>") << true;
    QTest::newRow("lists one deeper")
        << nested(deepestElements + 1, "<ul><li>a", "</li></ul>") << false;
    QTest::newRow("lists twenty thousand deep")
        << nested(20000, "<ul><li>a", "</li></ul>") << false;
    QTest::newRow("blocks deep, each followed by the end of another element")
        << nested(100, "<div>a</b>", "</div>") << false;
    QTest::newRow("many blocks one after another")
        << QByteArray("<div>innermost</div>\n").repeated(2000) << true;
    QTest::newRow("paragraphs and list items left open")
        << ("<ul>" + QByteArray("<li><p>innermost\n").repeated(2000) + "</ul>") << true;
}

void tst_HelpViewer::aPageNestedTooDeeplyIsRefused()
{
    QFETCH(QByteArray, page);
    QFETCH(bool, shown);
    const QString fileName = QDir(m_helpDirectory).filePath(u"nested.hlp"_s);
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(page);
    file.close();

    // WHEN the page is opened in a window, which lays it out and draws it
    QElapsedTimer clock;
    clock.start();
    HelpViewer viewer;
    QCOMPARE(viewer.open(fileName), shown);
    // A page refused is refused at once, far sooner than this; one let
    // through would take minutes to lay out. (A page shown is laid out
    // below, within the test's own time limit, however busy the machine.)
    if (!shown)
        QCOMPARE_LT(clock.elapsed(), 20000);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer, 30000));
    auto *text = viewer.findChild<QTextBrowser *>(u"helpText"_s);
    drawWhole(text->document());

    // THEN a page that would hold the viewer is refused, saying why, before
    // it is laid out; one within the bound is shown whole.
    if (shown) {
        QVERIFY(text->toPlainText().contains(u"innermost"_s));
    } else {
        QVERIFY2(viewer.openFailure().contains(u"nested"_s), qPrintable(viewer.openFailure()));
        QCOMPARE(text->toPlainText(), QString());
        QVERIFY(!m_viewer->open(fileName));
        QVERIFY(browser()->toPlainText().contains(u"Only this help is shown."_s));
    }
}

void tst_HelpViewer::picturesAreReadNoFurtherThanTheirBounds_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<qint64>("bound"); // what may be read, twice over

    QTest::newRow("an oversized picture") << m_helpFile << 2 * HelpViewer::largestPicture;
    QTest::newRow("one picture named many times")
        << QDir(m_helpDirectory).filePath(u"many.hlp"_s) << 2 * HelpViewer::largestResourceTotal;
}

void tst_HelpViewer::picturesAreReadNoFurtherThanTheirBounds()
{
    QFETCH(QString, page);
    QFETCH(qint64, bound);
    const qint64 before = bytesRead();
    if (before < 0)
        QSKIP("This system does not count the bytes a process reads.");

    // A window of its own: the pictures are asked for when it first lays
    // the page out.
    HelpViewer viewer;
    QVERIFY(viewer.open(page));
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer, 30000));
    drawWhole(viewer.findChild<QTextBrowser *>(u"helpText"_s)->document());

    QCOMPARE_LT(bytesRead() - before, bound);
}

void tst_HelpViewer::aLinkOutsideTheHelpIsNotFollowed_data()
{
    QTest::addColumn<QString>("link");

    for (const QString &link : {u"the password file"_s, u"an address outside"_s, u"a page above"_s,
                                u"a page beside"_s, u"an absolute path"_s, u"a script"_s,
                                u"a data page"_s, u"a file server"_s, u"a mail address"_s})
        QTest::newRow(qPrintable(link)) << link;
}

void tst_HelpViewer::aLinkOutsideTheHelpIsNotFollowed()
{
    QFETCH(QString, link);
    const QUrl source = browser()->source();
    const QString shown = browser()->toPlainText();
    const int scrolled = browser()->verticalScrollBar()->value();

    clickLink(link);

    QTRY_COMPARE(shownMessage(), refused);
    QCOMPARE(browser()->source(), source);
    QCOMPARE(browser()->toPlainText(), shown);
    QCOMPARE(browser()->verticalScrollBar()->value(), scrolled);
    QVERIFY(!browser()->isBackwardAvailable());
    QVERIFY(m_webBrowser.opened.isEmpty());
}

void tst_HelpViewer::aWebLinkGoesToTheBrowser()
{
    const QUrl source = browser()->source();

    clickLink(u"a web page"_s);

    QTRY_COMPARE(m_webBrowser.opened, QList<QUrl>{QUrl(u"https://wills.example.org/help"_s)});
    QCOMPARE(browser()->source(), source);
    QVERIFY2(shownMessage().contains(u"web browser"_s), qPrintable(shownMessage()));
}

void tst_HelpViewer::aLinkInTheHelpMovesThereAndBackReturns()
{
    QScrollBar *scroll = browser()->verticalScrollBar();
    QCOMPARE(scroll->value(), 0);
    auto *back = m_viewer->findChild<QAction *>(u"back"_s);
    QVERIFY(back != nullptr);
    QVERIFY(!back->isEnabled());

    // The first link is "the far place", past the long table; the keyboard
    // reaches it and follows it.
    QTest::keyClick(browser(), Qt::Key_Tab);
    QCOMPARE(browser()->textCursor().selectedText(), u"the far place"_s);
    QTest::keyClick(browser(), Qt::Key_Return);
    QTRY_VERIFY(scroll->value() > 0);
    QCOMPARE(browser()->source().fragment(), u"far"_s);
    const int far = scroll->value();
    QVERIFY(back->isEnabled());
    QCOMPARE(shownMessage(), QString());

    QTest::keyClick(browser(), Qt::Key_Left, Qt::AltModifier);
    QTRY_COMPARE(scroll->value(), 0);
    QCOMPARE(browser()->source().fragment(), QString());

    QTest::keyClick(browser(), Qt::Key_Right, Qt::AltModifier);
    QTRY_COMPARE(scroll->value(), far);

    // The same by mouse, from the top again.
    back->trigger();
    QTRY_COMPARE(scroll->value(), 0);
    clickLink(u"the far place"_s);
    QTRY_COMPARE(scroll->value(), far);
}

void tst_HelpViewer::aSectionAskedForIsShownAtTheTop_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("heading"); ///< first in sight; empty: no section, the help's top

    QTest::newRow("a section") << u"signing"_s << u"Signing the will and the affidavit"_s;
    QTest::newRow("a part of a section") << u"affidavit"_s << u"The affidavit of execution"_s;
    QTest::newRow("a page of the guide")
        << u"guide-two-parents"_s << u"Do you have two legal parents?"_s;
    QTest::newRow("the top, by its name") << u"top"_s << u"Quillmere 96 Help"_s;
    QTest::newRow("a name the help has no anchor for") << u"witnesses"_s << QString();
    QTest::newRow("a name in other capitals") << u"Signing"_s << QString();
    QTest::newRow("no name") << QString() << QString();
    QTest::newRow("a name written as a link") << u"#signing"_s << QString();
    QTest::newRow("two names") << u"signing keyboard"_s << QString();
    QTest::newRow("a name with a fragment") << u"signing#keyboard"_s << QString();
    QTest::newRow("another page beside") << u"sibling.html"_s << QString();
    QTest::newRow("a page above") << u"../secret.hlp"_s << QString();
    QTest::newRow("an absolute path") << m_helpFile << QString();
    QTest::newRow("a file address") << u"file:///etc/passwd"_s << QString();
    QTest::newRow("a web address") << u"https://wills.example.org/help#signing"_s << QString();
    QTest::newRow("a script") << u"javascript:alert(1)"_s << QString();
}

void tst_HelpViewer::aSectionAskedForIsShownAtTheTop()
{
    QFETCH(QString, name);
    QFETCH(QString, heading);
    // GIVEN the real help, asked for a section before its window is shown,
    // as the viewer's second argument asks
    HelpViewer viewer;
    QVERIFY(viewer.open(realHelp));
    const bool moved = viewer.showSection(name);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer, 30000));
    auto *view = viewer.findChild<QTextBrowser *>(u"helpText"_s);

    // THEN a section of the help is first in sight, as a link to it shows
    // it; any other name leaves the help at its top, saying nothing and
    // opening nothing
    QCOMPARE(moved, !heading.isEmpty());
    QTRY_COMPARE(firstInSight(view), moved ? heading : u"Quillmere 96 Help"_s);
    QCOMPARE(view->source().adjusted(QUrl::RemoveFragment), QUrl::fromLocalFile(realHelp));
    QCOMPARE(view->source().fragment(), moved ? name : QString());
    if (!moved)
        QCOMPARE(view->verticalScrollBar()->value(), 0);
    QVERIFY(view->toPlainText().contains(u"Which will fits you"_s));
    QCOMPARE(viewer.statusBar()->currentMessage(), QString());
    QVERIFY(!view->isBackwardAvailable());
    QVERIFY(m_webBrowser.opened.isEmpty());
}

void tst_HelpViewer::theSectionOpenedAtBeginsTheHistory()
{
    // GIVEN the real help shown at a section
    QVERIFY(m_viewer->open(realHelp));
    QVERIFY(m_viewer->showSection(u"signing"_s));
    QTextBrowser *view = browser();
    const QString section = u"Signing the will and the affidavit"_s;
    QTRY_COMPARE(firstInSight(view), section);
    auto *back = m_viewer->findChild<QAction *>(u"back"_s);
    auto *contents = m_viewer->findChild<QAction *>(u"contents"_s);
    QVERIFY(back != nullptr && contents != nullptr);
    QVERIFY(!back->isEnabled());

    // THEN the caret is at the section's heading, as after following a link
    QCOMPARE(view->textCursor().block().text().simplified(), section);

    // AND Contents goes to the top of the help, and Back to the section
    contents->trigger();
    QTRY_COMPARE(view->verticalScrollBar()->value(), 0);
    QCOMPARE(view->source().fragment(), QString());
    QVERIFY(back->isEnabled());
    back->trigger();
    QTRY_COMPARE(firstInSight(view), section);
    QVERIFY(!back->isEnabled());
}

void tst_HelpViewer::theHelpsLinksAreChildrenOfItsText()
{
    // GIVEN the help delivered with the program, and the links its markup
    // writes
    HelpViewer viewer;
    QVERIFY(viewer.open(realHelp));
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer, 30000));
    QFile page(realHelp);
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QList<WrittenLink> written = linksWrittenIn(QString::fromUtf8(page.readAll()));
    QVERIFY(!written.isEmpty());

    // THEN the help's text is read as text, and each link is a child of it,
    // in the page's order, named by its text, described by the section it
    // leads to, that can be pressed; and the text at its place is its name
    auto *view = viewer.findChild<QTextBrowser *>(u"helpText"_s);
    QAccessibleInterface *text = QAccessible::queryAccessibleInterface(view);
    QVERIFY(text != nullptr);
    QAccessibleTextInterface *reading = text->textInterface();
    QVERIFY(reading != nullptr);
    QVERIFY(reading->text(0, reading->characterCount()).contains(u"Which will fits you"_s));
    QCOMPARE(text->childCount(), written.size());
    for (int index = 0; index < written.size(); ++index) {
        QAccessibleInterface *link = text->child(index);
        QVERIFY(link != nullptr);
        const QByteArray which = u"link %1, %2"_s.arg(index).arg(written.at(index).text).toUtf8();
        QVERIFY2(link->isValid(), which.constData());
        QCOMPARE(link->role(), QAccessible::Link);
        QCOMPARE(link->text(QAccessible::Name), written.at(index).text);
        QCOMPARE(link->text(QAccessible::Description), u"section: "_s + written.at(index).heading);
        QVERIFY2(link->actionInterface() != nullptr
                     && link->actionInterface()->actionNames().contains(
                         QAccessibleActionInterface::pressAction()),
                 which.constData());
        QCOMPARE(link->parent(), text);
        QCOMPARE(text->indexOfChild(link), index);
        QAccessibleHyperlinkInterface *place = placeOf(link);
        QVERIFY2(place != nullptr, which.constData());
        QCOMPARE(reading->text(place->startIndex(), place->endIndex()).simplified(),
                 written.at(index).text);
        // and a screen reader pointing at its first letter finds it.
        const QPoint firstLetter = reading->characterRect(place->startIndex()).center();
        QCOMPARE(text->childAt(firstLetter.x(), firstLetter.y()), link);
    }
}

void tst_HelpViewer::tabTellsOfTheLinkItReaches_data()
{
    QTest::addColumn<QList<bool>>("keys"); ///< in turn: true Tab, false Shift+Tab
    QTest::addColumn<int>("reached"); ///< the link's place in the page; -1 its last

    QTest::newRow("Tab to the first link") << QList<bool>{true} << 0;
    QTest::newRow("Tab to the second link, the guide") << QList<bool>{true, true} << 1;
    QTest::newRow("Shift+Tab from the top to the last link") << QList<bool>{false} << -1;
    QTest::newRow("Tab on, and Shift+Tab back") << QList<bool>{true, true, false} << 0;
}

void tst_HelpViewer::tabTellsOfTheLinkItReaches()
{
    QFETCH(QList<bool>, keys);
    QFETCH(int, reached);
    // GIVEN the real help with the keyboard in it, and whatever assistive
    // technology is told, where accessibility is on
    if (QGuiApplication::platformName() == u"xcb"_s
        && qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
        QTRY_VERIFY2_WITH_TIMEOUT(QAccessible::isActive(), "no accessibility bus was found", 30000);
    QVERIFY(m_viewer->open(realHelp));
    QTextBrowser *view = browser();
    QAccessibleInterface *text = QAccessible::queryAccessibleInterface(view);
    QVERIFY(text != nullptr);
    QVERIFY(text->childCount() > 2);
    QCOMPARE(text->focusChild(), text);
    told.clear();
    QAccessible::installUpdateHandler(tell);
    const auto stopTelling = qScopeGuard([] { QAccessible::installUpdateHandler(nullptr); });

    // WHEN Tab and Shift+Tab move from link to link
    for (const bool forward : std::as_const(keys))
        QTest::keyClick(view, Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);

    // THEN the link reached is the text's focused child, and the only
    // focused link, and the text's selection is the link
    if (reached < 0)
        reached = text->childCount() - 1;
    QAccessibleInterface *link = text->child(reached);
    QCOMPARE(text->focusChild(), link);
    for (int index = 0; index < text->childCount(); ++index)
        QCOMPARE(text->child(index)->state().focused, index == reached);
    int start = -1;
    int end = -1;
    text->textInterface()->selection(0, &start, &end);
    QCOMPARE(start, placeOf(link)->startIndex());
    QCOMPARE(end, placeOf(link)->endIndex());

    // AND assistive technology was told of the link: the keyboard came to
    // it last, and the caret moved in the text
    if (QAccessible::isActive()) {
        const auto focused = std::find_if(told.crbegin(), told.crend(), [](const Told &event) {
            return event.type == QAccessible::Focus;
        });
        QVERIFY(focused != told.crend());
        QCOMPARE(focused->about, link);
        QVERIFY(std::any_of(told.cbegin(), told.cend(), [text](const Told &event) {
            return event.type == QAccessible::TextCaretMoved && event.about == text;
        }));
    } else {
        qInfo("accessibility is off on this platform: what it would be told is not seen");
    }
}

void tst_HelpViewer::pressingALinkFollowsItAsEnterDoes_data()
{
    QTest::addColumn<QString>("link");

    for (const QString &link :
         {u"the far place"_s, u"a web page"_s, u"the password file"_s, u"a mail address"_s})
        QTest::newRow(qPrintable(link)) << link;
}

void tst_HelpViewer::pressingALinkFollowsItAsEnterDoes()
{
    QFETCH(QString, link);
    // What a link did: where the help moved, what it said, what it opened.
    struct Followed {
        QUrl source;
        int scrolled;
        QString message;
        qsizetype opened;
        bool backward;
        int caret;
        bool operator==(const Followed &) const = default;
    };
    const auto followed = [this](HelpViewer &viewer, qsizetype openedBefore) {
        auto *view = viewer.findChild<QTextBrowser *>(u"helpText"_s);
        return Followed{view->source(),
                        view->verticalScrollBar()->value(),
                        viewer.statusBar()->currentMessage(),
                        m_webBrowser.opened.size() - openedBefore,
                        view->isBackwardAvailable(),
                        view->textCursor().position()};
    };

    // GIVEN Enter on the link, reached by Tab
    QTextBrowser *view = browser();
    for (int tabs = 0; tabs < 20 && view->textCursor().selectedText() != link; ++tabs)
        QTest::keyClick(view, Qt::Key_Tab);
    QCOMPARE(view->textCursor().selectedText(), link);
    QTest::keyClick(view, Qt::Key_Return);
    const Followed byEnter = followed(*m_viewer, 0);
    QVERIFY(byEnter.source.fragment() == u"far"_s || !byEnter.message.isEmpty());

    // WHEN the same link of the same help, in a window of the same size, is
    // pressed by assistive technology
    HelpViewer viewer;
    QVERIFY(viewer.open(m_helpFile));
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer, 30000));
    QAccessibleInterface *text
        = QAccessible::queryAccessibleInterface(viewer.findChild<QTextBrowser *>(u"helpText"_s));
    QAccessibleInterface *pressed = childNamed(text, link);
    QVERIFY(pressed != nullptr);
    const qsizetype openedBefore = m_webBrowser.opened.size();
    pressed->actionInterface()->doAction(QAccessibleActionInterface::pressAction());

    // THEN it did just what Enter did
    QCOMPARE(followed(viewer, openedBefore), byEnter);
}

void tst_HelpViewer::theLinksKeepInStepWithThePage()
{
    QTextBrowser *view = browser();
    QAccessibleInterface *text = QAccessible::queryAccessibleInterface(view);
    QAccessibleInterface *web = childNamed(text, u"a web page"_s);
    QVERIFY(web != nullptr);
    QCOMPARE(web->text(QAccessible::Description), u"web page: https://wills.example.org/help"_s);
    const QRect before = web->rect();

    // WHEN the page is laid out anew, its letters larger
    view->zoomIn(12);

    // THEN the link is where it is now shown, and found there
    const QRect after = web->rect();
    QVERIFY(after.height() > before.height());
    const QPoint firstLetter
        = text->textInterface()->characterRect(placeOf(web)->startIndex()).center();
    QVERIFY(after.contains(firstLetter));
    QCOMPARE(view->anchorAt(view->viewport()->mapFromGlobal(firstLetter)),
             u"https://wills.example.org/help"_s);
    QCOMPARE(text->childAt(firstLetter.x(), firstLetter.y()), web);

    // AND WHEN another page is shown, its links are the children, and the
    // old page's are links of nothing, and then gone
    const QAccessible::Id oldLink = QAccessible::uniqueId(web);
    QVERIFY(m_viewer->open(realHelp));
    QVERIFY(!web->isValid());
    QCOMPARE(text->indexOfChild(web), -1);
    QCOMPARE(text->child(1)->text(QAccessible::Name), u"Which will fits you"_s);
    QCOMPARE(text->child(1)->text(QAccessible::Description), u"section: Which will fits you"_s);
    QCOMPARE(QAccessible::accessibleInterface(oldLink), nullptr);
}

QTEST_MAIN(tst_HelpViewer)
#include "tst_help_viewer.moc"

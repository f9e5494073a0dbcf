#include "help_viewer.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <memory>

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

/// Whether a resource the document loaded holds anything.
bool holdsSomething(const QVariant &resource)
{
    switch (resource.typeId()) {
    case QMetaType::QPixmap:
        return !resource.value<QPixmap>().isNull();
    case QMetaType::QImage:
        return !resource.value<QImage>().isNull();
    case QMetaType::QByteArray:
    case QMetaType::QString:
        return !resource.toString().isEmpty();
    default:
        return false;
    }
}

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
    void aLinkOutsideTheHelpIsNotFollowed_data();
    void aLinkOutsideTheHelpIsNotFollowed();
    void aWebLinkGoesToTheBrowser();
    void aLinkInTheHelpMovesThereAndBackReturns();

private:
    QTextBrowser *browser() const { return m_viewer->findChild<QTextBrowser *>(u"helpText"_s); }
    QString shownMessage() const { return m_viewer->statusBar()->currentMessage(); }
    /// Clicks the middle of the link with this text.
    void clickLink(const QString &text);

    QTemporaryDir m_root; ///< holds the help's directory and the files above it
    QString m_helpFile;
    BrowserDouble m_webBrowser;
    std::unique_ptr<HelpViewer> m_viewer;
};

void tst_HelpViewer::initTestCase()
{
    // GIVEN a help directory with a picture beside the hostile page, and
    // files outside it that the page reaches for
    QVERIFY(m_root.isValid());
    QDir root(m_root.path());
    QVERIFY(root.mkdir(u"help"_s));
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(root.filePath(u"outside.png"_s)));
    picture.fill(Qt::green);
    QVERIFY(picture.save(root.filePath(u"help/inside.png"_s)));
    QVERIFY(QFile::link(root.filePath(u"outside.png"_s), root.filePath(u"help/link.png"_s)));
    const std::pair<QString, QByteArray> written[] = {
        {u"outside.html"_s, "<p>OUTSIDE SECRET</p>"},
        {u"outside.css"_s, "body { color: red }"},
        {u"help/sibling.html"_s, "<p>SIBLING PAGE</p>"},
    };
    for (const auto &[name, content] : written) {
        QFile file(root.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QFile fixture(QStringLiteral(QUILLMERE_SOURCE_DIR "/tests/fixtures/hostile_help.hlp"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    QString page = QString::fromUtf8(fixture.readAll());
    QString table = u"<table border=\"1\">\n"_s;
    for (int row = 0; row < 1000; ++row)
        table += u"<tr><td>row %1</td><td>a</td><td>b</td><td>c</td></tr>\n"_s.arg(row);
    table += u"</table>"_s;
    page.replace(u"@OUTSIDE@"_s, m_root.path()).replace(u"@HUGE_TABLE@"_s, table);
    m_helpFile = root.filePath(u"help/hostile.hlp"_s);
    QFile help(m_helpFile);
    QVERIFY(help.open(QIODevice::WriteOnly));
    help.write(page.toUtf8());

    // No test ever starts the real web browser.
    for (const QString &scheme : {u"http"_s, u"https"_s})
        QDesktopServices::setUrlHandler(scheme, &m_webBrowser, "openUrl");
}

void tst_HelpViewer::cleanupTestCase()
{
    for (const QString &scheme : {u"http"_s, u"https"_s})
        QDesktopServices::unsetUrlHandler(scheme);
}

void tst_HelpViewer::init()
{
    m_webBrowser.opened.clear();
    m_viewer = std::make_unique<HelpViewer>();
    QVERIFY(m_viewer->open(m_helpFile));
    m_viewer->show();
    m_viewer->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_viewer.get()));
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

void tst_HelpViewer::showsOnlyTheHelpsOwnContent()
{
    const QString shown = browser()->toPlainText();
    QVERIFY(shown.contains(u"Only this help is shown."_s));
    QVERIFY(shown.contains(u"row 999"_s)); // the whole of a very long table
    QVERIFY(shown.contains(u"The end of the help."_s));
    for (const QString &foreign : {u"OUTSIDE SECRET"_s, u"SIBLING PAGE"_s, u"root:"_s, u"injected"_s})
        QVERIFY2(!shown.contains(foreign), qPrintable(foreign));
    QCOMPARE(shownMessage(), QString());
}

void tst_HelpViewer::resourcesOutsideTheHelpGiveNothing_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("given");

    const QString outside = m_root.path();
    const int image = QTextDocument::ImageResource;
    QTest::newRow("picture beside the page") << image << u"inside.png"_s << true;
    QTest::newRow("picture above") << image << u"../outside.png"_s << false;
    QTest::newRow("absolute path") << image << outside + u"/outside.png"_s << false;
    QTest::newRow("file address") << image << u"file://"_s + outside + u"/outside.png"_s << false;
    QTest::newRow("link leading out") << image << u"link.png"_s << false;
    QTest::newRow("web picture") << image << u"http://127.0.0.1:9/picture.png"_s << false;
    QTest::newRow("system file") << image << u"/etc/passwd"_s << false;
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

QTEST_MAIN(tst_HelpViewer)
#include "tst_help_viewer.moc"

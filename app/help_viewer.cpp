#include "help_viewer.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace {

/// A text browser that reads the one help page it was given and the files
/// in that page's own directory, and nothing else: no other file, whether
/// named by an absolute path, a path that climbs out of the directory or a
/// file: address, and nothing from the network.
class HelpBrowser final : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    void setHelp(const QUrl &page, const QByteArray &content, const QString &directory)
    {
        m_page = page;
        m_content = content;
        m_directory = directory;
    }

    const QUrl &page() const { return m_page; }

    QVariant loadResource(int type, const QUrl &name) override
    {
        // A picture written into the page itself needs no file: the document
        // decodes it.
        if (name.scheme().compare(u"data"_s, Qt::CaseInsensitive) == 0)
            return {};
        if (name.adjusted(QUrl::RemoveFragment) == m_page && type == QTextDocument::HtmlResource)
            return m_content;
        QByteArray content;
        if (type != QTextDocument::HtmlResource) {
            if (const QString path = besideThePage(name); !path.isEmpty()) {
                QFile file(path);
                if (file.open(QIODevice::ReadOnly))
                    content = file.readAll();
            }
        }
        // Empty, never null: for a null answer the document would read the
        // file itself, wherever it is.
        if (content.isNull())
            content = QByteArray("");
        return content;
    }

private:
    /// The file a picture or style sheet names, when it lies inside the
    /// page's directory; else empty. The document hands relative names on
    /// resolved against the page, so a name arrives as a file: address either
    /// way; one that was written as an address or an absolute path is told
    /// apart by being outside the directory, which is all that matters.
    QString besideThePage(const QUrl &name) const
    {
        QString local;
        if (name.isLocalFile())
            local = name.toLocalFile();
        else if (name.scheme().isEmpty() && !name.path().startsWith(u'/'))
            local = QDir(m_directory).filePath(name.path());
        if (local.isEmpty())
            return {};
        // Symbolic links and ".." are resolved first, so neither can lead out.
        const QFileInfo file(local);
        const QString canonical = file.canonicalFilePath();
        if (canonical.isEmpty() || !file.isFile()
            || !canonical.startsWith(m_directory + u'/'))
            return {};
        return canonical;
    }

    QUrl m_page;
    QByteArray m_content;
    QString m_directory; ///< canonical, without a trailing separator
};

/// Where the anchor of that name begins, or -1 when the page has none.
int anchorPosition(const QTextDocument *document, const QString &name)
{
    if (name.isEmpty())
        return 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().anchorNames().contains(name))
                return it.fragment().position();
        }
    }
    return -1;
}

bool isWebPage(const QUrl &link)
{
    const QString scheme = link.scheme().toLower();
    return (scheme == u"http"_s || scheme == u"https"_s) && !link.host().isEmpty();
}

} // namespace

HelpViewer::HelpViewer(QWidget *parent)
    : QMainWindow(parent)
    , m_browser(new HelpBrowser(this))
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
        {u"back"_s, u"&Back"_s, QStyle::SP_ArrowBack,
         {QKeySequence(Qt::ALT | Qt::Key_Left), QKeySequence(Qt::Key_Back)}, &QTextBrowser::backward},
        {u"forward"_s, u"&Forward"_s, QStyle::SP_ArrowForward,
         {QKeySequence(Qt::ALT | Qt::Key_Right), QKeySequence(Qt::Key_Forward)},
         &QTextBrowser::forward},
        {u"contents"_s, u"&Contents"_s, QStyle::SP_DirHomeIcon,
         {QKeySequence(Qt::ALT | Qt::Key_Home)}, &QTextBrowser::home},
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
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QFileInfo info(fileName);
    const QUrl page = QUrl::fromLocalFile(info.canonicalFilePath());
    auto *browser = static_cast<HelpBrowser *>(m_browser);
    browser->setHelp(page, file.readAll(), QFileInfo(info.canonicalFilePath()).absolutePath());
    if (m_browser->source() == page)
        m_browser->reload();
    else
        m_browser->setSource(page, QTextDocument::HtmlResource);
    m_browser->clearHistory();
    statusBar()->clearMessage();
    return true;
}

void HelpViewer::follow(const QUrl &link)
{
    // The browser hands a link on resolved against the page, so one to a
    // place in the page is the page's own address with a fragment.
    const QUrl page = static_cast<HelpBrowser *>(m_browser)->page();
    if (link.adjusted(QUrl::RemoveFragment) == page) {
        statusBar()->clearMessage();
        m_browser->setSource(link);
        // The keyboard goes on from the place moved to, not from the link: a
        // history entry kept with the link focused would return there.
        if (const int target = anchorPosition(m_browser->document(), link.fragment()); target >= 0) {
            QTextCursor cursor(m_browser->document());
            cursor.setPosition(target);
            m_browser->setTextCursor(cursor);
        }
        return;
    }
    if (isWebPage(link)) {
        const QString address = link.toDisplayString();
        if (QDesktopServices::openUrl(link))
            statusBar()->showMessage(u"%1 opens in your web browser."_s.arg(address));
        else
            statusBar()->showMessage(u"Your web browser could not be started for %1."_s.arg(address));
        return;
    }
    statusBar()->showMessage(u"This link leads outside the help and is not followed."_s);
}

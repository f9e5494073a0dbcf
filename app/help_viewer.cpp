#include "help_viewer.h"

#include <QFile>
#include <QKeySequence>
#include <QShortcut>
#include <QTextBrowser>

using namespace Qt::StringLiterals;

HelpViewer::HelpViewer(QWidget *parent)
    : QMainWindow(parent)
    , m_browser(new QTextBrowser(this))
{
    setObjectName(u"HelpViewer"_s);
    setWindowTitle(u"Quillmere 96 Help"_s);
    m_browser->setObjectName(u"helpText"_s);
    m_browser->setOpenExternalLinks(false);
    setCentralWidget(m_browser);
    resize(640, 720);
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
    m_browser->setHtml(QString::fromUtf8(file.readAll()));
    return true;
}

#pragma once

#include <QMainWindow>

class QTextBrowser;

/// A window that shows one help file, a page of simple HTML. It shows that
/// page and the pictures beside it, and nothing else: a link within the page
/// moves to its place, a link to a web page is handed to the desktop's web
/// browser, and every other link is refused with a word in the status bar.
class HelpViewer : public QMainWindow {
    Q_OBJECT

public:
    explicit HelpViewer(QWidget *parent = nullptr);

    /// Shows the file; false when it cannot be read.
    bool open(const QString &fileName);

private:
    void follow(const QUrl &link);

    QTextBrowser *m_browser;
};

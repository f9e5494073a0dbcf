#pragma once

#include <QMainWindow>

class QTextBrowser;

/// A window that shows one help file, a page of simple HTML.
class HelpViewer : public QMainWindow {
    Q_OBJECT

public:
    explicit HelpViewer(QWidget *parent = nullptr);

    /// Shows the file; false when it cannot be read.
    bool open(const QString &fileName);

private:
    QTextBrowser *m_browser;
};

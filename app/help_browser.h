#pragma once

#include <QList>
#include <QRect>
#include <QTextBrowser>
#include <QUrl>

/// The help's text browser, whose links a screen reader meets one by one.
/// Qt's own browser tells a screen reader nothing of its links, and nothing
/// when Tab moves the keyboard from one to the next; here each link of the
/// page shown is an accessible object of its own, a child of the browser's
/// (HelpBrowserAccessible, HelpLinkAccessible): it says what the link is and
/// where it leads, is announced as the keyboard reaches it, and follows the
/// link when asked, as Enter does.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT

public:
    /// One link of the page, as the keyboard reaches it: a run of the text
    /// that leads to one address.
    struct Link {
        int start = 0; ///< where its text begins in the document
        int end = 0; ///< one past its last character
        QString text; ///< on one line, as it reads
        QUrl target; ///< resolved against the page
    };

    explicit HelpBrowser(QWidget *parent = nullptr);

    /// The links of the page shown, in the order Tab reaches them.
    const QList<Link> &links() const;
    /// Counts the times the page's text changed, each time making its links
    /// anew: a link is known by its place in links() and this count.
    int linksFound() const { return m_linksFound; }
    /// The link the keyboard is on, or -1.
    int focusedLink() const;
    /// Where a link leads, in words: the heading of the section of the page
    /// it moves to, the web page it opens, or that it is not followed.
    QString whereLinkLeads(int index) const;
    /// Puts the keyboard on a link, as Tab does on reaching it.
    void focusLink(int index);
    /// Follows a link, as Enter on it does.
    void followLink(int index);

    /// Where a run of the text lies in the viewport, in its coordinates.
    QRect textRect(int start, int end) const;
    /// The position of the character at a point of the viewport, or -1 where
    /// no character is.
    int positionAt(const QPoint &point) const;
    /// Scrolls a run of the text into sight.
    void scrollToText(int start, int end);

    /// Where the anchor of that name begins, or -1 when the page has none;
    /// no name is the page's beginning.
    int anchorPosition(const QString &name) const;
    /// Whether a link leads to a web page, which the desktop's web browser
    /// opens.
    static bool isWebPage(const QUrl &link);

protected:
    bool focusNextPrevChild(bool next) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void pageTextChanged();
    /// Tells a screen reader what the keyboard is on now, when that changed.
    void keyboardMoved();

    mutable QList<Link> m_links;
    mutable bool m_linksKnown = false;
    int m_linksFound = 0;
    bool m_reorderTold = false; ///< a change of the links is on its way to a screen reader
    /// What a screen reader was last told the keyboard is on: a link, -1
    /// the browser itself, -2 nothing of the browser's.
    int m_told = -2;
};

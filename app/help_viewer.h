#pragma once

#include <QMainWindow>

class HelpBrowser;

/// A window that shows one help file, a page of simple HTML. It shows that
/// page and the pictures beside it, and nothing else: a link within the page
/// moves to its place, a link to a web page is handed to the desktop's web
/// browser, and every other link is refused with a word in the status bar.
///
/// The help's folder is the folder the page lies in. No file outside it is
/// ever opened, however a name leads there, and inside it only plain files
/// are read, never through a link: a pipe, a device or a socket is refused
/// before it is opened, so none can stall the viewer or pour into it.
///
/// Pictures are read only in the formats the help's pictures come in (PNG,
/// JPEG, GIF and BMP), each told by its first bytes; nothing else is decoded,
/// so no picture is drawn from further files it names. A page nested too
/// deeply to be laid out at once is refused before it is laid out.
class HelpViewer : public QMainWindow {
    Q_OBJECT

public:
    /// The real help is a page of some 60 KB without pictures. These bounds
    /// leave room for a help many times its size, and stop a file that is no
    /// help from filling the memory.
    static constexpr qint64 largestPage = 4 * 1024 * 1024;
    static constexpr qint64 largestPicture = 16 * 1024 * 1024;
    /// What the pictures and style sheets of one page may take together, read
    /// and decoded: a page may name one large picture many times over, and
    /// each name is read and kept apart.
    static constexpr qint64 largestResourceTotal = 256 * 1024 * 1024;
    /// The deepest tables may lie within one another. Laying out a table
    /// within a table takes several times as long as the inner one alone, so
    /// that a page of a few lines with tables some twenty deep would hold
    /// the viewer for minutes; the real help nests none.
    static constexpr int deepestTables = 4;
    /// The deepest any elements may lie within one another: a list within a
    /// list, a block within a block. The time their layout takes grows with
    /// the square of their depth, so that a page of lists some ten thousand
    /// deep would hold the viewer for seconds and one of the largest size
    /// for hours; the real help nests a few deep.
    static constexpr int deepestElements = 64;

    explicit HelpViewer(QWidget *parent = nullptr);

    /// Shows the file; false, showing what it showed before, when the file
    /// cannot or may not be read.
    bool open(const QString &fileName);
    /// Why the last call to open() failed, in words that follow the file's
    /// name ("was not found"); empty after one that succeeded.
    const QString &openFailure() const { return m_openFailure; }
    /// Moves to the section of the help that begins at the anchor of this
    /// name, as following a link to it does, and makes it the first place
    /// in the history: Back has nothing before it, and Contents still goes
    /// to the top. Only a plain name (letters, digits, '-' and '_') is
    /// looked for, and only among the anchors of the page shown; for any
    /// other, or one the page has no anchor for, the help stays where it
    /// is and the answer is false.
    bool showSection(const QString &name);

private:
    void follow(const QUrl &link);
    /// Shows a place in the page, the keyboard going on from there.
    void moveTo(const QUrl &place);

    HelpBrowser *m_browser;
    QString m_openFailure;
};

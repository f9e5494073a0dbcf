#pragma once

#include "paper_marks.h"
#include "will_type_catalogue.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <optional>

class PaperPages;
class PaperSource;
class QLabel;
class QScrollArea;
class QShortcut;
class QToolButton;
class WillParticulars;
class ReferenceFontSource;
class WillParticularsModel;

/// The will of a data-entry window as it will print, in a window beside it:
/// every page, line for line, laid out and painted by the same code as the
/// paper, on the default printer's paper. It follows the shared particulars
/// as they are typed and the box that has the keyboard, and marks on the
/// screen only what the person must look at before printing: a blank, a line
/// condensed to fit, what Print would refuse or ask about. It stores nothing.
class PaperView : public QWidget {
    Q_OBJECT

public:
    static constexpr QStringView captionStart = u"Viewing A Document";

    /// How the pages are fitted into the window. Readable fits the width,
    /// never smaller than the data-entry window's own letters.
    enum class Zoom { Readable, FitWidth, FitPage, Fixed };

    PaperView(const WillTypeRow &row, const WillParticularsModel &particulars, PaperSource &paper,
              const ReferenceFontSource &referenceFont, QWidget *entryWindow);

    /// The pages as laid out now, and what each line holds: for a screen
    /// reader, and to hold against the paper.
    const PaperLayout &layout() const { return m_layout; }
    const QList<ComposedPage> &composed() const { return m_composed; }
    /// What the view marks now, in words, page by page from the top.
    QStringList marks() const;
    /// The pages widget, with the marks as placed.
    const PaperPages &pages() const { return *m_pages; }
    /// Screen pixels for one of the layout's dots.
    double scale() const;
    Zoom zoom() const { return m_zoom; }
    /// The page at the top of the window, from 0.
    int currentPage() const;
    /// The least scale at which the body of the will is as tall on the
    /// screen as the data-entry window's labels.
    double readableScale() const;

    /// Opens the view and its data-entry window as a pair, side by side and
    /// centred together on the screen, the view as wide as the screen allows
    /// up to the page at its true size and never narrower than its readable
    /// scale needs; where the screen cannot hold both, the view covers what
    /// lies right of the window's boxes. With moveWindow false the window
    /// stays where it is and the view goes beside it. Where the platform
    /// places windows itself, it does. The view is placed by its frame,
    /// caption and all: where the window manager tells that frame only once
    /// the view is on the screen, the view is put again by it then.
    void placeBeside(bool moveWindow);

    /// Shows the lines holding the particular whose box has the keyboard,
    /// outlined, scrolled into sight where none is; nothing outlined without.
    void follow(std::optional<Particular> particular);
    /// Particulars typed for another will type, marked on their lines.
    void setCarried(const QList<Particular> &carried);
    /// Says first in the status line what the view's data-entry window has
    /// waiting at the printer; an empty note says nothing.
    void setWaiting(const QString &note);
    /// Print Affidavit, and its key, are offered while Print is.
    void setAffidavitEnabled(bool enabled);
    /// Shows the affidavit of execution for the will in place of the will,
    /// or the will again.
    void showAffidavit(bool affidavit);
    bool showsAffidavit() const { return m_showsAffidavit; }

signals:
    /// The person asked to empty every box and start a new will.
    void startAfreshRequested();
    /// Alt+W, which withdraws a will of the window waiting at the printer.
    void withdrawRequested();
    /// Print Affidavit, or Ctrl+Shift+A.
    void affidavitRequested();
    /// How To Sign: the help on signing the will and the affidavit.
    void signingHelpRequested();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    /// Lays the will out again now, or once the view is first exposed.
    void relayout();
    void layOut();
    void setZoom(Zoom zoom, double fixedScale = 0);
    void zoomBy(double factor);
    void showPage(int page);
    void showFollowed();
    void updateStatus();
    void updateCaption();
    /// What Print would refuse or ask about in the will, in Print's words,
    /// each once: under the affidavit's pages, which hold few of its boxes.
    QStringList willsRefusals(const WillParticulars &particulars) const;
    /// Gives the keyboard to the page in sight, unless a page has it.
    void keyboardToPage();
    /// Puts the view's frame where it was placed, by the frame the window
    /// manager has told, else by the frame it is expected to get.
    void putFrame();
    /// Puts the view again once the window manager tells a frame other than
    /// the one it was put by.
    void keepPlacedFrame();
    QSizeF paperSize() const; ///< in dots
    QPointF printableOrigin() const; ///< in dots from the paper's top left
    double dotsPerPoint() const;

    const WillTypeRow &m_row;
    const WillParticularsModel &m_particulars;
    const ReferenceFontSource &m_referenceFont;
    QPointer<QWidget> m_entryWindow;
    WillDocument m_document; ///< what the view shows: the will, or its affidavit
    bool m_showsAffidavit = false;
    QToolButton *m_printAffidavit;
    QShortcut *m_affidavitKey;

    bool m_paperKnown = false;
    bool m_layoutDue = false; ///< laid out as the view is first exposed
    QPageLayout m_page;
    QString m_assumed; ///< which paper was assumed and why, or nothing
    QString m_waiting; ///< what waits at the printer, or nothing
    PaperLayout m_layout;
    QList<ComposedPage> m_composed;
    QList<PaperMark> m_marks;
    QList<Particular> m_carried;
    std::optional<Particular> m_followed;

    Zoom m_zoom = Zoom::Readable;
    double m_fixedScale = 0;
    QScrollArea *m_scroll;
    PaperPages *m_pages;
    QLabel *m_notes;
    QLabel *m_status;
    QElapsedTimer m_shown; ///< since the view was shown, until the user acts in it
    std::optional<QRect> m_placed; ///< the frame placed, until put by the one the desktop tells
    QMargins m_expected; ///< the frame expected before the window manager tells it
    QMargins m_putBy; ///< the frame the window manager had told when the view was put
};

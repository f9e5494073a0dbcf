#pragma once

#include "qt_printer_port.h"
#include "will_document.h"
#include "will_type_catalogue.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

class PaperSource;
class QLabel;
class QScrollArea;
class ReferenceFontSource;
class WillParticularsModel;

/// The will of a data-entry window as it will print, in a window beside it:
/// every page, line for line, laid out and painted by the same code as the
/// paper, on the default printer's paper. It follows the shared particulars
/// as they are typed, and marks on the screen only what the person must look
/// at before printing: a blank, a line condensed to fit, a line Print would
/// refuse, a date that is not one. It stores nothing.
class PaperView : public QWidget {
    Q_OBJECT

public:
    static constexpr QStringView captionStart = u"Viewing A Document";

    /// How the pages are fitted into the window.
    enum class Zoom { FitWidth, FitPage, Fixed };

    PaperView(const WillTypeRow &row, const WillParticularsModel &particulars, PaperSource &paper,
              const ReferenceFontSource &referenceFont, QWidget *entryWindow);

    /// The will type in words, as the menu leads to it.
    static QString kindInWords(WillType type);

    /// The pages as laid out now, and what each line holds: for a screen
    /// reader, and to hold against the paper.
    const PaperLayout &layout() const { return m_layout; }
    const QList<ComposedPage> &composed() const { return m_composed; }
    /// What the view marks now: each blank, condensed or refused line, and
    /// date, in words, page by page from the top.
    QStringList marks() const;
    /// Screen pixels for one of the layout's dots.
    double scale() const;
    Zoom zoom() const { return m_zoom; }
    /// The page at the top of the window, from 0.
    int currentPage() const;

    /// Sets the view beside its data-entry window: to the right where the
    /// screen has room, else to the left, else over the lower part of the
    /// screen. Where the platform places windows itself, it does.
    void placeBeside();

    /// Says first in the status line what the view's data-entry window has
    /// waiting at the printer; an empty note says nothing.
    void setWaiting(const QString &note);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    /// Something the view marks on a page, never on the paper.
    struct Mark {
        enum class Kind { Blank, Condensed, Refused, Asked };
        Kind kind;
        int page;
        int line;
        qsizetype column; ///< where a blank stands
        QString words;
    };
    class Pages;
    friend class Pages;

    void relayout();
    void setZoom(Zoom zoom, double fixedScale = 0);
    void zoomBy(double factor);
    void showPage(int page);
    void updateStatus();
    QSizeF paperSize() const; ///< in dots
    QPointF printableOrigin() const; ///< in dots from the paper's top left

    const WillTypeRow &m_row;
    const WillParticularsModel &m_particulars;
    const ReferenceFontSource &m_referenceFont;
    QPointer<QWidget> m_entryWindow;
    WillDocument m_document;

    bool m_paperKnown = false;
    QPageLayout m_page;
    QString m_assumed; ///< which paper was assumed and why, or nothing
    QString m_waiting; ///< what waits at the printer, or nothing
    PaperLayout m_layout;
    QList<ComposedPage> m_composed;
    QList<Mark> m_marks;

    Zoom m_zoom = Zoom::FitWidth;
    double m_fixedScale = 0;
    QScrollArea *m_scroll;
    Pages *m_pages;
    QLabel *m_notes;
    QLabel *m_status;
    QElapsedTimer m_shown; ///< since the view was shown, until the user acts in it
};

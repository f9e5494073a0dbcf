#pragma once

#include "carried_particulars.h"
#include "desktop_services.h"
#include "print_run.h"
#include "printed_matter.h"
#include "will_type_catalogue.h"
#include "window_messages.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <array>
#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QTextEdit;
class DataEntryKeys;
class PaperSource;
class PaperView;
class WillParticularsModel;
class WillPrinter;
class WillPrinting;

/// The data-entry window of a will type, built from its row of the catalogue:
/// labelled entry boxes that write the shared particulars, a line of hover
/// help, Print and Cancel. It carries the hidden box whose font is the
/// reference font of every will it prints.
class DataEntryWindow : public QWidget, public ReferenceFontSource {
    Q_OBJECT

public:
    static constexpr QStringView copiesPrompt = u"Would You Like Another Copy Of This Will";
    /// Stands before the copies question once the print server reports the
    /// will printed.
    static constexpr QStringView printedNote = u"The will has been printed.";
    /// Said once a copy asked for has printed, as the will's printing is.
    static constexpr QStringView copyPrintedNote = u"The copy has been printed.";
    static constexpr QStringView copiesTitle = u"Copies";
    static constexpr QStringView startAfreshTitle = u"Start Afresh";
    static constexpr QStringView startAfreshPrompt
        = u"Empty every box in every open window, to start another will? What you typed "
          u"will be forgotten.";
    /// Said once the print server reports the affidavit for the will printed.
    static constexpr QStringView affidavitPrintedNote = u"The affidavit has been printed.";
    static constexpr QStringView affidavitTitle = u"Affidavit of Execution";
    /// The help line and the view say it while a will of the window waits at
    /// the printer.
    static constexpr QStringView waitingNote
        = u"A will is waiting at the printer: Withdraw (Alt+W)";
    /// The same of whatever of the window's waits there: a will, an affidavit.
    static QString waitingNoteOf(const PrintedMatter &matter);
    /// Asked when the window closes with a will of it still at the printer.
    static constexpr QStringView withdrawOnCloseTitle = u"Withdraw The Waiting Will?";
    /// Asked at Print while a box still holds what was typed for another will.
    static constexpr QStringView carriedTitle = CarriedParticulars::title;

    /// With a paper source, the window has a view of its will beside it, from
    /// its opening on; F2 closes and opens it again.
    DataEntryWindow(const WillTypeRow &row, WillParticularsModel &particulars,
                    DesktopServices desktop, WillPrinter &printer, PaperSource *paper = nullptr,
                    QWidget *parent = nullptr);
    ~DataEntryWindow() override;

    /// The view of the will beside the window, while it is open.
    PaperView *paperView() const;
    /// Opens the view of the will beside the window, or closes it.
    void toggleView();
    /// Prints the affidavit of execution for the will as it is typed now,
    /// as Print prints the will: offered only while Print is, after the same
    /// refusals and questions. No copy of it is offered.
    void printAffidavit();
    /// The help opened at its section on signing the will and the affidavit.
    static constexpr QStringView signingHelpCommand = u"Winhelp.exe QMR95HLP.hlp signing";

    QString referenceFontName() const override;
    double referenceFontSize() const override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    /// With a will still at the printer, asks first whether to withdraw it or
    /// leave it to print, and does which.
    void closeEvent(QCloseEvent *event) override;

private:
    /// What moving the mouse over a control does to the hover box.
    enum class Hover { ShowEntryHelp, ShowPrintHelp, CancelHelp, HideHelp, Nothing };

    void buildTitle(QWidget *panel);
    void buildRows(QWidget *panel);
    void buildButtons(QWidget *panel);
    void track(QWidget *widget, Hover hover, Particular particular = Particular::TestatorName);
    void showHelp(QStringView text, bool show);
    void showParticular(Particular particular);
    void showDoubtOfFocusedBox();
    /// Tells assistive technology, in each box's description, what the
    /// window marks on it.
    void describeBoxes();
    void startAfresh();
    /// After Start Afresh: Print waits for a year again, as when the window
    /// opened.
    void disablePrint();
    /// The particular whose box has the keyboard, if one has.
    std::optional<Particular> focusedParticular() const;
    void flattenName(QPlainTextEdit *edit);
    void applyPrintRule();
    void enablePrint();
    void print();
    /// What one press prints.
    enum class Printing { Will, Copy, Affidavit };
    /// Print or Print Affidavit pressed: asks about carried names, then prints.
    void press(Printing printing);
    void startPrinting(Printing printing);
    void printed(PrintOutcome outcome, Printing printing);
    /// Gives the keyboard to the box of a particular Print refused.
    void goToMend(Particular particular);
    void setWillWaits(bool waits, const PrintedMatter &matter);
    void openSigningHelp();

    const WillTypeRow &m_row;
    WillParticularsModel &m_particulars;
    DesktopServices m_desktop;
    WindowMessages m_messages; ///< every message of this window stands over it
    WillPrinter &m_printer;
    QPointer<WillPrinting> m_printing; ///< the printing under way, if any
    bool m_willWaits = false; ///< its will waits at the printer
    bool m_closing = false; ///< asking about, or withdrawing, the will as the window closes
    /// How the printing ended while the window asked about it on closing.
    std::optional<PrintOutcome> m_endedWhileClosing;
    DataEntryKeys *m_keys = nullptr;
    QByteArray m_printedDocument; ///< the will as the last printing sent it, for its copies
    PaperSource *m_paper;
    QPointer<PaperView> m_view;
    bool m_viewOpenedOnce = false;
    bool m_viewPlaced = false; ///< the view has been placed once, with the window

    struct Tracked {
        Hover hover;
        Particular particular;
    };
    QHash<QObject *, Tracked> m_tracked;
    QTextEdit *m_help = nullptr;
    bool m_helpShowsDoubt = false; ///< the help line says what Print would do with a box
    WillDocument m_document; ///< of this window's will type, for its doubts
    QWidget *m_print = nullptr;
    QWidget *m_cancel = nullptr;
    QLineEdit *m_referenceBox = nullptr;
    QList<QWidget *> m_tabOrder;
    std::array<QWidget *, particularCount> m_boxes{}; ///< the entry box of each particular, if any
    /// The boxes typed in another will type's window, not yet visited.
    CarriedParticulars m_carried{m_row, m_particulars, m_messages, m_boxes};
};

#pragma once

#include "desktop_services.h"
#include "print_run.h"
#include "printed_matter.h"
#include "will_type.h"

#include <QByteArray>
#include <QObject>

class PaperSource;
class WillParticularsModel;

/// One printing of a will, or of the affidavit for one, as the window that
/// asked for it follows it; the will, below, stands for either. It
/// tells the user why the will was not printed, if it was not, in message
/// boxes over that window while the window is open, and ends with exactly one
/// finished, never before printWill has returned.
class WillPrinting : public QObject {
    Q_OBJECT

public:
    explicit WillPrinting(QObject *parent = nullptr, PrintedMatter matter = willMatter)
        : QObject(parent)
        , m_matter(matter)
    {
    }

    /// What this printing puts on paper, as every word about it names it.
    PrintedMatter matter() const { return m_matter; }

    /// Said when what a printing puts on paper printed before the user's
    /// withdrawal reached the printer.
    static QString printedBeforeWithdrawal(const PrintedMatter &matter)
    {
        return matter.theAtStart() + QStringLiteral(" was printed before it could be withdrawn.");
    }

    /// The will exactly as it went to the printer, once it has: what a copy
    /// of it sends again.
    const QByteArray &document() const { return m_document; }

    /// The box to mend of a will refused at Print: the one the refusal, or
    /// the question answered No, names first; none where it names none.
    const std::optional<Particular> &toMend() const { return m_toMend; }

    /// The name of the printer the will went to, once known.
    virtual QString printerName() const { return {}; }
    /// Shows the window that follows the will again, with its choices, once
    /// the print server has the will.
    virtual void showProgress() { }
    /// Withdraws the will from the printer; the printing ends as a
    /// withdrawal does.
    virtual void withdraw() { }
    /// Leaves the will to print when the printer answers, telling the user
    /// so and how to stop it.
    virtual void leaveToPrint() { }

signals:
    void finished(PrintOutcome outcome);
    /// The will has begun or stopped waiting at the printer: it was handed to
    /// the print server and has taken a while, and it waits until it is
    /// printed or withdrawn.
    void waitingChanged(bool waiting);

protected:
    void setDocument(QByteArray document) { m_document = std::move(document); }
    void setToMend(std::optional<Particular> box) { m_toMend = box; }

private:
    PrintedMatter m_matter;
    QByteArray m_document;
    std::optional<Particular> m_toMend;
};

/// Prints the will document of a will type, reading the shared particulars.
class WillPrinter {
public:
    virtual ~WillPrinter() = default;
    /// Starts printing the will of a type in the reference font as it is now.
    /// The window is where the printing is shown; it may close before the
    /// printing ends.
    virtual WillPrinting *printWill(WillType type, const ReferenceFontSource &referenceFont,
                                    QWidget *window)
        = 0;
    /// Prints once more the very document an earlier printing sent: the
    /// same bytes, never composed again from the particulars as they are now.
    virtual WillPrinting *printCopy(const QByteArray &document, QWidget *window) = 0;
    /// Starts printing the affidavit of execution for the will of a type, as
    /// it is typed now: only where Print would print the will, after the same
    /// refusals and questions, and filled in from the same particulars.
    virtual WillPrinting *printAffidavit(WillType type, const ReferenceFontSource &referenceFont,
                                         QWidget *window)
        = 0;
};

/// Each printing paints the will for the default printer's paper and follows
/// its job until it is printed, with the windows alive all the while.
class DefaultPrinterWillPrinter final : public WillPrinter {
public:
    /// With a paper source, a will is printed only on the paper it tells, the
    /// paper the view of the will shows: where the printer's has changed
    /// since, nothing is sent, the source is told the new paper, and the
    /// user is asked to print again.
    DefaultPrinterWillPrinter(DesktopServices desktop, const WillParticularsModel &particulars,
                              PaperSource *paper = nullptr);
    WillPrinting *printWill(WillType type, const ReferenceFontSource &referenceFont,
                            QWidget *window) override;
    WillPrinting *printCopy(const QByteArray &document, QWidget *window) override;
    WillPrinting *printAffidavit(WillType type, const ReferenceFontSource &referenceFont,
                                 QWidget *window) override;

private:
    DesktopServices m_desktop;
    const WillParticularsModel &m_particulars;
    PaperSource *m_paper;
    QObject m_printings; ///< holds the printings under way, so none outlives the program
};

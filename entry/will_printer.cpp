#include "will_printer.h"

#include "affidavit_document.h"
#include "default_paper.h"
#include "print_job.h"
#include "print_progress_window.h"
#include "qt_printer_port.h"
#include "will_documents.h"
#include "will_particulars_model.h"
#include "window_messages.h"

#include <QPageSize>
#include <QPointer>
#include <QTimer>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

/// How long a will handed to the print server may take before its progress
/// window shows: a will that is printed at once needs no window coming and
/// going.
constexpr std::chrono::milliseconds slowAfter{500};

/// The reference font as it was when the printing started: the window it
/// came from may close while the will prints.
class ReferenceFontAsItWas final : public ReferenceFontSource {
public:
    explicit ReferenceFontAsItWas(const ReferenceFontSource &source)
        : m_name(source.referenceFontName())
        , m_size(source.referenceFontSize())
    {
    }
    QString referenceFontName() const override { return m_name; }
    double referenceFontSize() const override { return m_size; }

private:
    QString m_name;
    double m_size;
};

/// The pointer belongs to the whole printing, not to the painting of it.
class PointerLeftAlone final : public MousePointer {
public:
    void setPointer(PointerShape) override { }
};

/// One will, or the affidavit for one, on its way to the default printer:
/// the queue's paper is found, the document painted for it, and its job
/// followed to the end, with a progress window over the data-entry window
/// when that takes a while.
class DefaultPrinterPrinting final : public WillPrinting {
public:
    DefaultPrinterPrinting(DesktopServices desktop, QWidget *window, PrintedMatter matter,
                           QObject *parent)
        : WillPrinting(parent, matter)
        , m_desktop(desktop)
        , m_messages(desktop.messages, window)
        , m_window(window)
        , m_job(new PrintJob(matter, this))
    {
        connect(m_job, &PrintJob::paperKnown, this, &DefaultPrinterPrinting::paint);
        connect(m_job, &PrintJob::progress, this, &DefaultPrinterPrinting::progress);
        connect(m_job, &PrintJob::finished, this, &DefaultPrinterPrinting::jobFinished);
        m_slow.setSingleShot(true);
        m_slow.setInterval(slowAfter);
        connect(&m_slow, &QTimer::timeout, this, &DefaultPrinterPrinting::slow);
    }

    /// Prints the will of a type as it is typed now, or another document of
    /// it in its place (the affidavit for it), once the printer's paper is
    /// known. Only what Print would print the will for is printed.
    void start(const WillParticulars &particulars, WillType type,
               std::optional<WillDocument> instead, const ReferenceFontSource &referenceFont,
               PaperSource *paper)
    {
        m_will.emplace(particulars, willDocument(type), std::move(instead), referenceFont);
        m_paper = paper;
        if (paper != nullptr)
            m_shownPaper = paper->printersPaper();
        // What was typed is vetted at the press, before the printer is asked
        // anything: a refusal or a No needs no printer and no progress window.
        std::optional<Particular> toMend;
        if (PrintRun::vet(willDocument(type), particulars, m_messages, &toMend)
            != PrintOutcome::Printed) {
            setToMend(toMend);
            QMetaObject::invokeMethod(
                this, [this] { end(PrintOutcome::Refused); }, Qt::QueuedConnection);
            return;
        }
        m_desktop.pointer.setPointer(PointerShape::Busy);
        m_job->start();
    }

    /// Prints a document already painted, as it is: a copy of a will.
    void startCopy(const QByteArray &document)
    {
        setDocument(document);
        m_desktop.pointer.setPointer(PointerShape::Busy);
        m_job->start();
    }

    QString printerName() const override { return m_job->printerName(); }

    void showProgress() override
    {
        if (!handedOver())
            return;
        showProgressWindow();
        m_progress->show();
        m_progress->raise();
    }

    void withdraw() override
    {
        if (m_ended)
            return;
        if (!handedOver()) {
            withdrawJob();
            return;
        }
        showProgressWindow();
        m_progress->show();
        m_progress->withdraw();
    }

    void leaveToPrint() override
    {
        if (m_ended)
            return;
        // Its window is closing: nothing of this printing shows again but a
        // message, should the will not print after all.
        m_left = true;
        closeProgress();
        const QString printer = m_job->printerName();
        m_messages.show(
            u"%1 stays in the queue of the printer \"%2\" and will print when the printer "
            u"answers. To stop it, cancel the job \"%3\" in the desktop's printer settings or in "
            u"the printer's queue."_s.arg(matter().theAtStart(), printer,
                                          matter().jobTitle.toString()),
            MessageStyle::OkExclamation, titled(u"The %1 Is Left To Print"));
    }

private:
    /// From here on, whatever becomes of the will, no copy of it is offered:
    /// the user wanted it not printed.
    void withdrawJob()
    {
        m_withdrawAsked = true;
        m_job->withdraw();
    }

    /// Whether the print server has been asked to take the will.
    bool handedOver() const { return m_stage != PrintJob::Stage::FindingPrinter && !m_ended; }

    void paint(const QPageLayout &page)
    {
        if (!m_will) {
            m_job->send(document());
            return;
        }
        if (m_shownPaper && !m_shownPaper->isEquivalentTo(page)) {
            // Never a layout the user has not seen: the view is shown the new
            // paper, and the will is printed on it only when asked again.
            m_job->abandon();
            if (m_paper)
                m_paper->printerHas(page);
            const QString name = page.pageSize().id() == QPageSize::Letter ? u"US Letter"_s
                                                                           : page.pageSize().name();
            m_messages.show(u"The printer's paper is now %1; the view shows %2 on it. Press "
                            u"%3 again to print it."_s.arg(name, matter().the(), printAgain()),
                            MessageStyle::OkExclamation, paperChangedTitle.toString());
            end(PrintOutcome::PrinterFailed);
            return;
        }
        // Paints a document for the page; where the run cannot, it has told
        // the user why, and nothing goes to the printer.
        PointerLeftAlone pointer;
        const auto painted = [&](QtPrinterPort &port, const WillDocument &document) {
            const PrintOutcome outcome = PrintRun(port, pointer, m_messages, m_will->font)
                                             .printVetted(document, m_will->particulars);
            if (outcome != PrintOutcome::Printed) {
                m_job->abandon();
                end(outcome);
            }
            return outcome == PrintOutcome::Printed;
        };
        // Another document of the will goes only with a will that prints on
        // this paper: the will is painted first, into memory, and whatever
        // would stop it (a name too long, letters no font draws) stops this
        // too, in the same words.
        if (m_will->instead) {
            QtPrinterPort willPort = QtPrinterPort::forPage(page);
            if (!painted(willPort, m_will->will))
                return;
        }
        QtPrinterPort port = QtPrinterPort::forPage(page);
        port.setMatter(matter());
        if (!painted(port, m_will->instead.value_or(m_will->will)))
            return;
        setDocument(port.takeDocument());
        m_job->send(document());
    }

    void progress(PrintJob::Stage stage, const QString &printerMessage)
    {
        // Only a will the print server has been asked to take may be slow:
        // whatever is decided before that needs no progress window.
        if (stage == PrintJob::Stage::Sending && !m_slow.isActive() && !m_progress)
            m_slow.start();
        m_stage = stage;
        m_printerMessage = printerMessage;
        if (m_progress) {
            m_progress->showStage(stage, printerMessage);
            setWaiting(serverHoldsTheWill());
        } else if (stage == PrintJob::Stage::PrinterInTrouble) {
            slow();
        }
    }

    /// Whether the print server has queued the will, as it has said.
    bool serverHoldsTheWill() const
    {
        return m_stage != PrintJob::Stage::FindingPrinter && m_stage != PrintJob::Stage::Sending;
    }

    /// The will has taken a while at the print server: its progress window
    /// shows, and its window hears that the will waits at the printer once
    /// the server holds it.
    void slow()
    {
        if (m_ended || m_left || m_progress)
            return;
        showProgressWindow();
        m_progress->show();
        setWaiting(serverHoldsTheWill());
    }

    void showProgressWindow()
    {
        if (m_progress)
            return;
        m_progress = new PrintProgressWindow(m_window.data(), matter());
        connect(m_progress, &PrintProgressWindow::withdrawRequested, this,
                &DefaultPrinterPrinting::withdrawJob);
        m_progress->showStage(m_stage, m_printerMessage);
    }

    void setWaiting(bool waiting)
    {
        if (m_waiting == waiting)
            return;
        m_waiting = waiting;
        emit waitingChanged(waiting);
    }

    void jobFinished(PrintJob::Outcome outcome, const QString &message)
    {
        setWaiting(false);
        closeProgress();
        switch (outcome) {
        case PrintJob::Outcome::Printed:
            if (m_withdrawAsked) {
                say(printedBeforeWithdrawal(matter()), titled(u"The %1 Was Printed"));
                end(PrintOutcome::PrintedBeforeWithdrawal);
                return;
            }
            end(PrintOutcome::Printed);
            return;
        case PrintJob::Outcome::Withdrawn:
            say(message, titled(u"The %1 Was Withdrawn"));
            end(PrintOutcome::PrinterFailed);
            return;
        case PrintJob::Outcome::WithdrawalNotConfirmed:
            say(message, titled(u"The %1 May Still Print"));
            end(PrintOutcome::PrinterFailed);
            return;
        case PrintJob::Outcome::NotPrinted:
            say(message, PrintRun::failureTitle);
            end(PrintOutcome::PrinterFailed);
            return;
        case PrintJob::Outcome::NotKnown:
            // The server fell silent just as the user withdrew the will: it
            // may still print, and no copy is offered of a will withdrawn.
            if (m_withdrawAsked) {
                say(message, titled(u"The %1 May Still Print"));
                end(PrintOutcome::PrinterFailed);
                return;
            }
            say(message, titled(u"The %1 May Not Have Been Printed"));
            end(PrintOutcome::NotKnown);
            return;
        }
    }

    /// Tells the user how the printing ended: over its window; or, for a
    /// will left to print by a window since closed, over the main window,
    /// blocking nothing, naming the job it is about.
    void say(const QString &message, const QString &title)
    {
        if (!m_left) {
            m_messages.show(message, MessageStyle::OkExclamation, title);
            return;
        }
        m_desktop.messages.tell(
            u"About %1 left to print when its window was closed, the job \"%2\" on the "
            u"printer \"%3\":\n\n%4"_s.arg(matter().the(), matter().jobTitle.toString(),
                                           m_job->printerName(), message),
            MessageStyle::OkExclamation, title);
    }
    void say(const QString &message, QStringView title) { say(message, title.toString()); }

    /// A title in which "%1" names what is printed: "The Will Was Withdrawn".
    QString titled(QStringView title) const { return title.toString().arg(matter().title()); }

    /// The button that prints what this printing prints.
    QString printAgain() const
    {
        return matter().noun == willMatter.noun ? u"Print"_s
                                                : u"Print "_s + matter().title();
    }

    void closeProgress()
    {
        m_slow.stop();
        delete m_progress.data();
    }

    void end(PrintOutcome outcome)
    {
        m_ended = true;
        setWaiting(false);
        closeProgress();
        m_desktop.pointer.setPointer(PointerShape::Default);
        emit finished(outcome);
        deleteLater();
    }

    static constexpr QStringView paperChangedTitle = u"The Printer's Paper Has Changed";

    DesktopServices m_desktop;
    WindowMessages m_messages;
    /// A will to compose: as it stood when Print was pressed, for what is
    /// typed while the print server is slow to answer belongs to another
    /// printing. None for a copy, whose document is sent as it is.
    struct Will {
        Will(const WillParticulars &particulars, WillDocument will,
             std::optional<WillDocument> instead, const ReferenceFontSource &font)
            : particulars(particulars)
            , will(std::move(will))
            , instead(std::move(instead))
            , font(font)
        {
        }
        WillParticulars particulars;
        WillDocument will;
        std::optional<WillDocument> instead; ///< printed in the will's place: its affidavit
        ReferenceFontAsItWas font;
    };
    std::optional<Will> m_will;
    QPointer<PaperSource> m_paper;
    std::optional<QPageLayout> m_shownPaper; ///< the printer's paper the view showed at the press
    QPointer<QWidget> m_window;
    PrintJob *m_job;
    QTimer m_slow;
    QPointer<PrintProgressWindow> m_progress;
    PrintJob::Stage m_stage = PrintJob::Stage::FindingPrinter;
    QString m_printerMessage;
    bool m_ended = false;
    bool m_waiting = false;
    bool m_left = false; ///< left to print by a window that closed
    bool m_withdrawAsked = false;
};

} // namespace

DefaultPrinterWillPrinter::DefaultPrinterWillPrinter(DesktopServices desktop,
                                                     const WillParticularsModel &particulars,
                                                     PaperSource *paper)
    : m_desktop(desktop)
    , m_particulars(particulars)
    , m_paper(paper)
{
}

WillPrinting *DefaultPrinterWillPrinter::printWill(WillType type,
                                                   const ReferenceFontSource &referenceFont,
                                                   QWidget *window)
{
    auto *printing = new DefaultPrinterPrinting(m_desktop, window, willMatter, &m_printings);
    printing->start(m_particulars.particulars(), type, std::nullopt, referenceFont, m_paper);
    return printing;
}

WillPrinting *DefaultPrinterWillPrinter::printCopy(const QByteArray &document, QWidget *window)
{
    auto *printing = new DefaultPrinterPrinting(m_desktop, window, willMatter, &m_printings);
    printing->startCopy(document);
    return printing;
}

WillPrinting *DefaultPrinterWillPrinter::printAffidavit(WillType type,
                                                        const ReferenceFontSource &referenceFont,
                                                        QWidget *window)
{
    auto *printing
        = new DefaultPrinterPrinting(m_desktop, window, affidavitMatter, &m_printings);
    printing->start(m_particulars.particulars(), type, affidavitDocument(type), referenceFont,
                    m_paper);
    return printing;
}

#pragma once

#include "desktop_services.h"
#include "printer_port.h"
#include "will_document.h"

/// Where a print run reads its reference font: the hidden box of the
/// data-entry window, whose fixed-pitch font sets every will.
class ReferenceFontSource {
public:
    virtual ~ReferenceFontSource() = default;
    virtual QString referenceFontName() const = 0;
    virtual double referenceFontSize() const = 0;
};

/// How a printing ended, as the window that asked for it needs to know.
enum class PrintOutcome {
    Printed, ///< the whole will went to the printer
    Refused, ///< what was typed cannot make a will yet; nothing was sent
    PrinterFailed, ///< the printer failed; nothing was printed
    NotKnown, ///< the printer failed after it may have printed the will
    /// The will printed before the user's withdrawal reached the printer; the
    /// user has been told, and no copy is to be offered.
    PrintedBeforeWithdrawal,
};

/// One printing of one will document through the printer port. It owns the
/// busy pointer, the font and style switches, page ends, the end of the
/// document, and what happens when a will cannot be printed: the reason is
/// shown, and the outcome returned.
class PrintRun {
public:
    static constexpr QStringView failureTitle = u"Unable To Print, Please Check Your Printer";
    /// The title over a failure after which the will may be on paper or not.
    static constexpr QStringView notKnownTitle = u"The Will May Not Have Been Printed";
    /// What a name to be shortened or retyped must keep: a will names each
    /// person as their papers do.
    static constexpr QStringView keepTheNameAsWritten
        = u"keeping the name exactly as it is written on the person's passport or other "
          u"identity papers";
    /// The title over a refusal of what was typed: the printer is fine.
    static constexpr QStringView refusalTitle = u"This Will Cannot Be Printed Yet";
    static constexpr double headingPoints = 13.5;

    PrintRun(PrinterPort &printer, MousePointer &pointer, MessageBox &messages,
             const ReferenceFontSource &referenceFont);

    /// The title over a question Print asks before it prints.
    static constexpr QStringView questionTitle = u"Print This Will?";

    /// vet, then printVetted: a will with a blank where a particular belongs,
    /// a doubt Print refuses, or a line too wide for the paper is refused
    /// before anything reaches the printer.
    PrintOutcome print(const WillDocument &document, const WillParticulars &particulars);
    /// Refuses a will with a blank or a doubt that Print refuses, saying why,
    /// and asks about each doubt that Print asks about, No the default.
    /// Printed if the will may go to the printer, else Refused; nothing
    /// reaches the printer port. A will refused, or not printed for a No,
    /// sets toMend to the box the first reason names: where the user goes on.
    static PrintOutcome vet(const WillDocument &document, const WillParticulars &particulars,
                            MessageBox &messages, std::optional<Particular> *toMend = nullptr);
    /// Sends a will already vetted; only the printer port can refuse it now.
    PrintOutcome printVetted(const WillDocument &document, const WillParticulars &particulars);
    /// Sends the will's lines, fonts and pages to the printer port exactly as
    /// print does, but checks nothing and tells nothing: for a port that shows
    /// the will instead of printing it. A failure of the port is raised.
    void lay(const WillDocument &document, const WillParticulars &particulars);

    /// What print says of a line too wide for the paper, or holding letters
    /// no font draws, naming the particular to mend.
    static QString tooLongMessage(const WillDocument &document, const ComposedLine &line,
                                  qsizetype charactersThatFit);
    static QString unprintableMessage(const WillDocument &document, const ComposedLine &line,
                                      const QList<qsizetype> &positions);

private:
    void printPages(const WillDocument &document, const QList<ComposedPage> &pages);
    void switchStyle(LineStyle from, LineStyle to);

    PrinterPort &m_printer;
    MousePointer &m_pointer;
    MessageBox &m_messages;
    const ReferenceFontSource &m_referenceFont;
};

/*
 * Checks a composed will, sends it line by line to the printer port, and turns what goes wrong
 * into a message naming the particular to mend. Printing runs in two stages: vet looks at blanks
 * and doubts without touching the port, then printVetted sets the reference font, composes the
 * pages and hands them to printPages. There the port's complaints about a single line become a
 * Refusal, which printVetted shows and reports as an outcome. lay takes the same route through
 * printPages but lets failures reach its caller. The style switches rely on the printer starting
 * in the plain body style.
 */
#include "print_run.h"

#include "failure.h"
#include "will_doubts.h"

#include <QDate>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

/// What was typed cannot make this will: nothing is sent, and the user is
/// told which box to mend.
class Refusal : public Failure {
public:
    using Failure::Failure;
};

/// "a", "a and b", "a, b and c".
QString listed(const QStringList &items)
{
    // No items give an empty string and one item gives itself; the line after this needs a last
    // item to set apart.
    if (items.size() < 2)
        return items.join(QString());
    return items.first(items.size() - 1).join(u", "_s) + u" and "_s + items.last();
}

QString blankMessage(const WillDocument &document, const QList<Particular> &blanks)
{
    QStringList boxes;
    for (const Particular particular : blanks)
        boxes << particularWords(document, particular);
    return u"The will cannot be printed with a blank: fill in %1, then print again."_s.arg(
        listed(boxes));
}

/// Characters as the user counts them: a letter outside the basic plane is
/// one, and the invisible marks that set a particular apart are none.
qsizetype userCharacters(QStringView text)
{
    qsizetype count = 0;
    // Decoding to whole code points first makes a surrogate pair count once, where counting QChars
    // would give two.
    for (const uint c : text.toUcs4()) {
        if (QChar::category(char32_t(c)) != QChar::Other_Format)
            ++count;
    }
    return count;
}

} // namespace

/// The message for a line too wide for the paper, naming the particular that
/// makes it so: the longest one on the line.
QString PrintRun::tooLongMessage(const WillDocument &document, const ComposedLine &line,
                                 qsizetype charactersThatFit)
{
    // Lengths are compared in the string's own units, not user characters, and the first of equal
    // spans wins. With no particulars on the line the result is cend, which must not be
    // dereferenced.
    const auto longest = std::max_element(
        line.particulars.cbegin(), line.particulars.cend(),
        [](const ParticularSpan &a, const ParticularSpan &b) { return a.length < b.length; });
    if (longest == line.particulars.cend())
        return u"A line of the will is too long to print on this paper."_s;
    const QStringView text(line.text);
    const qsizetype length = userCharacters(text.mid(longest->start, longest->length));
    const qsizetype around = userCharacters(text) - length;
    // The room left for the particular is what fits of the line less the fixed text around it. If
    // 70 characters fit on a line of 80 with a particular of 50, the other 30 leave it 40. The
    // limit is clamped to the text's size before cutting, and the result to 0 when the surrounding
    // text alone fills the width.
    const qsizetype fit = std::max<qsizetype>(
        0, userCharacters(text.left(std::min(charactersThatFit, text.size()))) - around);
    QString name = particularWords(document, longest->particular);
    name[0] = name[0].toUpper();
    const QString shorten = isPersonName(longest->particular)
        ? u"Shorten it, "_s + keepTheNameAsWritten.toString() + u", and print again."_s
        : u"Shorten it and print again."_s;
    return u"%1 is too long to print on this paper: %2 characters, at most %3 fit. %4"_s.arg(name)
        .arg(length)
        .arg(fit)
        .arg(shorten);
}

/// The message for letters no font can print, naming the particular that
/// holds the first of them and each different letter it holds.
QString PrintRun::unprintableMessage(const WillDocument &document, const ComposedLine &line,
                                     const QList<qsizetype> &positions)
{
    // Spans are tried in order and the first with an unprintable letter makes the message, so a
    // line with two bad particulars reports only one at a time.
    for (const ParticularSpan &span : line.particulars) {
        QStringList letters;
        for (const qsizetype at : positions) {
            if (at < span.start || at >= span.start + span.length)
                continue;
            // A position is an index into the UTF-16 text, so a letter outside the basic plane has
            // to be taken as two units or it would be cut in half.
            const qsizetype length = line.text.at(at).isHighSurrogate() ? 2 : 1;
            const QString letter = line.text.mid(at, length);
            if (!letters.contains(letter))
                letters << letter;
        }
        if (letters.isEmpty())
            continue;
        QString name = particularWords(document, span.particular);
        name[0] = name[0].toUpper();
        const QString retype = isPersonName(span.particular)
            ? u"type the name in Latin letters, "_s + keepTheNameAsWritten.toString() + u"."_s
            : u"type the name in Latin letters."_s;
        // Each letter in its own direction, so right-to-left ones cannot
        // turn the sentence around them.
        for (QString &letter : letters)
            letter = isolated(letter);
        return u"%1 holds letters no font on this computer can print: %2. Install a font for "
               u"them, or %3"_s.arg(name, letters.join(u' '), retype);
    }
    // Reached when none of the positions falls inside a particular, so there is no box to name.
    return u"A line of the will holds letters no font on this computer can print."_s;
}

// The services are kept as references, so they must outlive the run.
PrintRun::PrintRun(PrinterPort &printer, MousePointer &pointer, MessageBox &messages,
                   const ReferenceFontSource &referenceFont)
    : m_printer(printer)
    , m_pointer(pointer)
    , m_messages(messages)
    , m_referenceFont(referenceFont)
{
}

PrintOutcome PrintRun::print(const WillDocument &document, const WillParticulars &particulars)
{
    const PrintOutcome vetted = vet(document, particulars, m_messages);
    // From vet, Printed means only that the will may go ahead; the outcome of the printing itself
    // comes from printVetted.
    return vetted == PrintOutcome::Printed ? printVetted(document, particulars) : vetted;
}

PrintOutcome PrintRun::vet(const WillDocument &document, const WillParticulars &particulars,
                           MessageBox &messages, std::optional<Particular> *toMend)
{
    QString refusal;
    std::optional<Particular> refusedFor;
    QList<Doubt> asked;
    // Blanks are looked at before doubts, so when there are both, the first blank is the box the
    // user is sent to.
    if (const QList<Particular> blanks = blankParticulars(document, particulars);
        !blanks.isEmpty()) {
        refusal = blankMessage(document, blanks);
        refusedFor = blanks.first();
    }
    // Refusing doubts are gathered into one message, a blank line between them, so the user sees
    // every reason at once. Doubts to be asked about wait until it is known that nothing refuses
    // the will.
    for (const Doubt &doubt : willDoubts(document, particulars, QDate::currentDate())) {
        if (doubt.kind == Doubt::Kind::Asked) {
            asked.append(doubt);
            continue;
        }
        refusal += (refusal.isEmpty() ? QString() : u"\n\n"_s) + doubt.words;
        if (!refusedFor)
            refusedFor = doubt.particular;
    }
    const auto notPrinted = [toMend](std::optional<Particular> box) {
        if (toMend != nullptr)
            *toMend = box;
        return PrintOutcome::Refused;
    };
    if (!refusal.isEmpty()) {
        messages.show(refusal, MessageStyle::OkExclamation, refusalTitle.toString());
        return notPrinted(refusedFor);
    }
    // Questions come one at a time, and the first answer other than Yes ends the vetting, leaving
    // the rest unasked.
    for (const Doubt &doubt : asked) {
        if (messages.show(doubt.words, MessageStyle::YesNoQuestionNoDefault,
                          questionTitle.toString())
            != MessageAnswer::Yes)
            return notPrinted(doubt.particular);
    }
    // Clears whatever box an earlier vetting left in the caller's variable.
    if (toMend != nullptr)
        toMend->reset();
    return PrintOutcome::Printed;
}

PrintOutcome PrintRun::printVetted(const WillDocument &document, const WillParticulars &particulars)
{
    PrintOutcome outcome = PrintOutcome::Printed;
    // Refusal is itself a Failure, so its handler has to stand before the general one, or a line
    // too long would be reported as a printer failure. The handlers set the outcome instead of
    // returning, so the pointer is restored below in each of these cases.
    try {
        m_pointer.setPointer(PointerShape::Busy);
        // Bold and italic are left as they are: the first lines of every will
        // are empty, and the title sets both itself.
        m_printer.setFontName(m_referenceFont.referenceFontName());
        m_printer.setFontSize(m_referenceFont.referenceFontSize());
        printPages(document, compose(document, particulars));
    } catch (const Refusal &refusal) {
        outcome = PrintOutcome::Refused;
        m_messages.show(refusal.message(), MessageStyle::OkExclamation, refusalTitle.toString());
    } catch (const PerhapsPrinted &failure) {
        outcome = PrintOutcome::NotKnown;
        m_messages.show(failure.message(), MessageStyle::OkExclamation, notKnownTitle.toString());
    } catch (const Failure &failure) {
        // Nothing more goes to the printer; what it already has stays there.
        outcome = PrintOutcome::PrinterFailed;
        m_messages.show(failure.message(), MessageStyle::OkExclamation, failureTitle.toString());
    }
    m_pointer.setPointer(PointerShape::Default);
    return outcome;
}

// Has no handlers, so a line the port rejects leaves here as a Refusal, which callers can catch
// only as a Failure because that type is local to this file.
void PrintRun::lay(const WillDocument &document, const WillParticulars &particulars)
{
    m_printer.setFontName(m_referenceFont.referenceFontName());
    m_printer.setFontSize(m_referenceFont.referenceFontSize());
    printPages(document, compose(document, particulars));
}

void PrintRun::printPages(const WillDocument &document, const QList<ComposedPage> &pages)
{
    // Matches the font just set by the caller. The style carries over page ends, so a page opening
    // in the style the last one closed with causes no switch.
    LineStyle current = LineStyle::Body;
    for (qsizetype page = 0; page < pages.size(); ++page) {
        for (const ComposedLine &line : pages.at(page)) {
            if (line.style != current) {
                switchStyle(current, line.style);
                current = line.style;
            }
            // Caught around each line because the messages need the line's own text and spans to
            // find the particular at fault.
            try {
                m_printer.printLine(line.text);
            } catch (const LineTooLong &tooLong) {
                throw Refusal(tooLongMessage(document, line, tooLong.charactersThatFit()));
            } catch (const UnprintableCharacters &unprintable) {
                throw Refusal(unprintableMessage(document, line, unprintable.positions()));
            } catch (const NoFixedPitchFace &noFace) {
                // The computer lacks a font, not the printer: nothing was sent.
                throw Refusal(noFace.message());
            }
        }
        // Three pages take two newPage calls and one endDocument, so no empty page follows the
        // last.
        if (page + 1 < pages.size())
            m_printer.newPage();
        else
            m_printer.endDocument();
    }
}

void PrintRun::switchStyle(LineStyle from, LineStyle to)
{
    // Leave the old style first, then enter the new one.
    switch (from) {
    case LineStyle::Heading:
        m_printer.setBold(false);
        m_printer.setItalic(false);
        // The size has to go back here, since entering Name or Body does not set one and the text
        // after the title would stay at heading size.
        m_printer.setFontSize(m_referenceFont.referenceFontSize());
        break;
    case LineStyle::Name:
        m_printer.setBold(false);
        break;
    case LineStyle::Body:
        break;
    }
    // Each case sets only what differs from plain body text, which the first switch has restored.
    // Going from Heading to Name therefore turns bold off and on again.
    switch (to) {
    case LineStyle::Heading:
        m_printer.setBold(true);
        m_printer.setItalic(true);
        m_printer.setFontSize(headingPoints);
        break;
    case LineStyle::Name:
        m_printer.setBold(true);
        break;
    case LineStyle::Body:
        break;
    }
}

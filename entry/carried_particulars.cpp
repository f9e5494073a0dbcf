/*
 * Tracks which of a window's boxes hold text typed under a different will type, and gates printing
 * on the person's consent to it. The marks are set by mark() once the boxes exist; after that the
 * list only shrinks, through settle(), which edits and a Yes in confirm() both go through. Each
 * removal restores the box's colour and emits the boxes still marked, so listeners can follow.
 */
#include "carried_particulars.h"

#include "desktop_services.h"
#include "paper_marks.h"
#include "typed_text.h"
#include "will_documents.h"
#include "will_particulars_model.h"
#include "window_colours.h"

#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

/// A box holding what was typed for another will: a pale violet that reads
/// against both the grey and the yellow boxes, and under black text.
const QColor carriedColour(0xE6, 0xD2, 0xF5);

} // namespace

CarriedParticulars::CarriedParticulars(const WillTypeRow &row, WillParticularsModel &particulars,
                                       MessageBox &messages,
                                       const std::array<QWidget *, particularCount> &boxes,
                                       QObject *parent)
    : QObject(parent)
    , m_row(row)
    , m_particulars(particulars)
    , m_messages(messages)
    , m_boxes(boxes)
{
}

// Call this once: it appends without clearing, and settle() removes a single entry per call.
void CarriedParticulars::mark()
{
    for (std::size_t index = 0; index < m_boxes.size(); ++index) {
        const auto particular = Particular(index);
        const std::optional<WillType> typedIn = m_particulars.typedIn(particular);
        QWidget *box = m_boxes[index];
        if (box == nullptr || !typedIn || *typedIn == m_row.type)
            continue;
        m_carried.append(particular);
        colour(box, {}, carriedColour);
    }
}

void CarriedParticulars::settle(Particular particular)
{
    // Edits call this for boxes that were never marked too; those must neither be recoloured nor
    // announced.
    if (!m_carried.removeOne(particular))
        return;
    QWidget *box = m_boxes[static_cast<std::size_t>(particular)];
    colour(box, {}, boxColour(m_row.framed));
    emit settled(m_carried);
}

bool CarriedParticulars::confirm()
{
    const WillDocument document = willDocument(m_row.type);
    QStringList named;
    QList<Particular> asked;
    for (const Particular particular : std::as_const(m_carried)) {
        const std::optional<WillType> typedIn = m_particulars.typedIn(particular);
        // A blank box is not asked about, does not hold up printing here, and keeps its mark even
        // after Yes.
        if (!typedIn || m_particulars[particular].trimmed().isEmpty())
            continue;
        // The person's text is set apart, so that no direction mark in it
        // turns the program's words around it.
        named << u"%1: %2, typed for %3"_s.arg(boxName(document, particular),
                                               isolated(m_particulars[particular].simplified()),
                                               willTypeInWords(*typedIn));
        asked << particular;
    }
    if (asked.isEmpty())
        return true;
    const QString question
        = u"These were typed for another will. Check that each belongs in this one before it "
          u"is printed:\n\n%1\n\nPrint this will with them?"_s.arg(named.join(u'\n'));
    if (m_messages.show(question, MessageStyle::YesNoQuestionNoDefault, title.toString())
        != MessageAnswer::Yes)
        return false;
    // Walks the separate list because settle() removes from m_carried. With three marked and one
    // blank, two are settled and one stays.
    for (const Particular particular : std::as_const(asked)) {
        m_particulars.confirm(particular, m_row.type);
        settle(particular);
    }
    return true;
}

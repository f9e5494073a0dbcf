#pragma once

#include "doubt.h"
#include "will_document.h"

#include <QDate>
#include <QList>

/// What would make this will doubtful on paper, in the order of the boxes:
/// a box naming a placeholder ("none", "n/a", "-") instead of a person, the
/// person the will is for named in another box, the same person as executor
/// and alternate executor, and the signing date's doubts. Only particulars the
/// document prints count, and a blank one is left to the blank refusal.
QList<Doubt> willDoubts(const WillDocument &document, const WillParticulars &particulars,
                        const QDate &today);

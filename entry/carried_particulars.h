#pragma once

#include "will_particulars.h"
#include "will_type_catalogue.h"

#include <QList>
#include <QObject>

#include <array>

class MessageBox;
class QWidget;
class WillParticularsModel;

/// The boxes of a data-entry window whose text was typed in a window of
/// another will type: tinted as such until the person edits them here or says
/// at Print that they belong in this will.
class CarriedParticulars : public QObject {
    Q_OBJECT

public:
    /// Asked at Print while a box still holds what was typed for another will.
    static constexpr QStringView title = u"Typed For Another Will";

    /// The boxes are the window's, one per particular where it has one; they
    /// are read when marked and settled, not here.
    CarriedParticulars(const WillTypeRow &row, WillParticularsModel &particulars,
                       MessageBox &messages, const std::array<QWidget *, particularCount> &boxes,
                       QObject *parent = nullptr);

    /// Tints the boxes whose text was typed in a window of another will type.
    void mark();
    /// A carried box the person has edited here, or said belongs in this
    /// will, is theirs.
    void settle(Particular particular);
    /// Asks, No the default, whether what was typed for another will and is
    /// still marked belongs in this one; Yes makes it this will's. Whether to
    /// print.
    bool confirm();

    /// The boxes still marked, in the order of the particulars.
    const QList<Particular> &particulars() const { return m_carried; }

signals:
    /// A box is no longer marked.
    void settled(const QList<Particular> &carried);

private:
    const WillTypeRow &m_row;
    WillParticularsModel &m_particulars;
    MessageBox &m_messages;
    const std::array<QWidget *, particularCount> &m_boxes;
    QList<Particular> m_carried; ///< boxes typed in another will type's window, not yet visited
};

#pragma once

#include "will_particulars.h"

#include <QObject>

/// The one record of the particulars while the program runs, as the windows
/// share it: every data-entry window writes into it and shows what it holds,
/// and hears of each change, whichever window made it. Nothing clears it.
class WillParticularsModel : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    const WillParticulars &particulars() const { return m_particulars; }
    const QString &operator[](Particular particular) const { return m_particulars[particular]; }

    /// Replaces a field with the whole text; tells the readers only when the
    /// field's text really changed, so a box that already shows it is left as
    /// it is.
    void write(Particular particular, const QString &text);

signals:
    void changed(Particular particular);

private:
    WillParticulars m_particulars;
};

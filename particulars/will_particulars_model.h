#pragma once

#include "will_particulars.h"
#include "will_type.h"

#include <QObject>

#include <array>
#include <optional>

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
    /// typedIn is the will type of the window it was typed in, where it was.
    void write(Particular particular, const QString &text,
               std::optional<WillType> typedIn = std::nullopt);
    /// The will type of the window a field's text was typed in, if it holds
    /// text that was typed.
    std::optional<WillType> typedIn(Particular particular) const;
    /// Takes a field's text as the person's for this will type, as they said
    /// it is, without changing it.
    void confirm(Particular particular, WillType typedIn);
    /// Empties every field, to start another will.
    void clear();

signals:
    void changed(Particular particular);
    /// Every field was emptied to start another will.
    void cleared();

private:
    WillParticulars m_particulars;
    std::array<std::optional<WillType>, particularCount> m_typedIn{};
};

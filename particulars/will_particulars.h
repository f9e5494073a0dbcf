#pragma once

#include <QString>

#include <array>
#include <cstddef>

/// The seven particulars of a will, in the order of the entry boxes Text2 to Text8.
enum class Particular {
    TestatorName, ///< the person the will is for
    FirstNominee, ///< the spouse; in a single person's will, the executor
    AlternateExecutor, ///< executor and trustee if the first nominee cannot serve
    GuardianName, ///< guardian of the children if both parents die
    SigningDay, ///< day of the month of the signing, spelled out
    SigningMonth,
    SigningYear,
};

inline constexpr std::size_t particularCount = 7;

/// The one record of what the user has typed, shared by every data-entry window
/// and read by every will document. Each field holds exactly the last text
/// written into it, character for character; nothing clears it.
class WillParticulars {
public:
    const QString &operator[](Particular particular) const
    {
        return m_texts[static_cast<std::size_t>(particular)];
    }

    void write(Particular particular, const QString &text)
    {
        m_texts[static_cast<std::size_t>(particular)] = text;
    }

private:
    std::array<QString, particularCount> m_texts;
};

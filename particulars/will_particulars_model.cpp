/*
 * Pairs each field's text with the will type it was typed under, and signals changes of text only.
 */
#include "will_particulars_model.h"

void WillParticularsModel::write(Particular particular, const QString &text,
                                 std::optional<WillType> typedIn)
{
    // The same text under another will type keeps the old type; confirm changes that.
    if (m_particulars[particular] == text)
        return;
    // Set before the signal, so a listener calling typedIn gets the new value.
    m_typedIn[static_cast<std::size_t>(particular)] = text.isEmpty() ? std::nullopt : typedIn;
    m_particulars.write(particular, text);
    emit changed(particular);
}

std::optional<WillType> WillParticularsModel::typedIn(Particular particular) const
{
    return m_typedIn[static_cast<std::size_t>(particular)];
}

void WillParticularsModel::confirm(Particular particular, WillType typedIn)
{
    if (!m_particulars[particular].isEmpty())
        m_typedIn[static_cast<std::size_t>(particular)] = typedIn;
}

void WillParticularsModel::clear()
{
    for (std::size_t index = 0; index < particularCount; ++index)
        write(Particular(index), QString());
    emit cleared();
}

#include "will_particulars_model.h"

void WillParticularsModel::write(Particular particular, const QString &text)
{
    if (m_particulars[particular] == text)
        return;
    m_particulars.write(particular, text);
    emit changed(particular);
}

#include "will_documents.h"

#include "simple_wills.h"

WillDocument willDocument(WillType type)
{
    switch (type) {
    case WillType::HusbandSimple:
    case WillType::WifeSimple:
        return simpleWill(type);
    default:
        break;
    }
    return {};
}

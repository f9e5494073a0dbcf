#include "will_documents.h"

#include "simple_wills.h"
#include "trust_wills.h"

WillDocument willDocument(WillType type)
{
    switch (type) {
    case WillType::HusbandSimple:
    case WillType::WifeSimple:
        return simpleWill(type);
    case WillType::HusbandChildren:
    case WillType::WifeChildren:
    case WillType::HusbandSiblings:
    case WillType::WifeSiblings:
    case WillType::SingleParents:
    case WillType::SingleSiblings:
        return TrustWillBody(trustWillPlan(type));
    }
    return {};
}

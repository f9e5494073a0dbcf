/*
 * Builds the finished will document for a will type. The pages come from the simple or the trust
 * will builder, and the facts about the first nominee are then added on top, so callers get one
 * object that can be both composed and described in words.
 */
#include "will_documents.h"

#include "simple_wills.h"
#include "trust_wills.h"

using namespace Qt::StringLiterals;

namespace {

WillDocument documentOf(WillType type)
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

/// The first nominee as the window's label names that person.
QString nomineeOf(WillType type)
{
    switch (type) {
    case WillType::HusbandSimple:
    case WillType::HusbandChildren:
    case WillType::HusbandSiblings:
        return u"his wife"_s;
    case WillType::WifeSimple:
    case WillType::WifeChildren:
    case WillType::WifeSiblings:
        return u"her husband"_s;
    case WillType::SingleParents:
    case WillType::SingleSiblings:
        return u"the executor"_s;
    }
    return {};
}

} // namespace

WillDocument willDocument(WillType type)
{
    WillDocument document = documentOf(type);
    // These follow the pages because TrustWillBody leaves the nominee empty and married false.
    document.nominee = nomineeOf(type);
    // Married is found by exclusion: a type added to the enum counts as married unless it is named
    // here.
    document.married = type != WillType::SingleParents && type != WillType::SingleSiblings;
    return document;
}

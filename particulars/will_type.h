/*
 * Names the kinds of will and gives code a list of them to loop over.
 */
#pragma once

#include <array>

/// The eight wills the program prepares.
enum class WillType {
    HusbandSimple,
    WifeSimple,
    HusbandChildren,
    WifeChildren,
    HusbandSiblings,
    WifeSiblings,
    SingleParents,
    SingleSiblings,
};

// A new enumerator must be added here by hand; the array's size follows.
inline constexpr std::array allWillTypes{
    WillType::HusbandSimple, WillType::WifeSimple,      WillType::HusbandChildren,
    WillType::WifeChildren,  WillType::HusbandSiblings, WillType::WifeSiblings,
    WillType::SingleParents, WillType::SingleSiblings,
};

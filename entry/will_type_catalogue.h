#pragma once

#include "will_particulars.h"
#include "will_type.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QStringView>

#include <array>
#include <optional>
#include <span>

// The table that tells the eight data-entry windows apart. Lengths are in
// twips; a position is within the control that holds it.

/// One entry box with its label, as a window lays it out.
struct EntryRow {
    Particular particular; ///< what the box writes; the box is Text2 for TestatorName, ...
    QPoint label; ///< top-left of the label
    QPoint box; ///< top-left of the entry box
};

/// What holds Print and Cancel.
enum class ButtonHolder {
    Frame, ///< a bordered frame without caption, with command buttons
    Panel, ///< the panel "Controls", with command buttons
    Panels, ///< the panel "Controls", with captionless panels that act as buttons
};

struct WillTypeRow {
    WillType type;
    QStringView menuItem;
    QStringView window;
    QStringView caption; ///< in the caption bar; for a window without one, in the task bar
    QStringView title; ///< Label9 and its shadow Label8

    // Label captions that differ by window: above Text3, Text4, Text5.
    QStringView label2;
    QStringView label3;
    QStringView label4;
    // Hover texts that differ by window: of Text3 and Text4.
    QStringView hover3;
    QStringView hover4;
    QStringView scope;
    bool cancelShowsHelp; ///< false: hovering over Cancel sets the hover text but never shows it

    // Layout.
    QSize size;
    bool framed; ///< false: no border and no caption bar, listed in the task bar
    QPoint panelOffset; ///< of Panel3D1 within the window
    QPoint titlePanel; ///< of the panel "title"
    QRect titleLabel; ///< Label9, 555 high
    QRect titleShadow; ///< Label8, 555 high
    QPoint image1;
    QPoint image2;
    QRect scopeBox; ///< Text9, within "title"
    bool scopeScrolls; ///< false: centred, no scroll bar; true: left-aligned with a scroll bar
    QRect helpBox; ///< Help, within Panel3D1
    std::array<std::optional<EntryRow>, particularCount> rows; ///< by particular; absent rows empty

    ButtonHolder holder;
    QRect holderRect;
    QStringView printName;
    QRect printRect;
    QStringView printCaption;
    QStringView cancelName;
    QRect cancelRect;
};

/// The menu's own words for a will type: the submenus it leads through and
/// its item. The main window's menu is built from them, and a window that
/// names its will type in words uses them, so the two never differ.
struct WillTypeMenuWords {
    WillType type;
    QStringView person; ///< "Husband", "Wife" or "Single Person"
    QStringView branch; ///< the submenu under it, or empty
    QStringView item;
};

// clang-format off
// will type                   person              branch               item
inline constexpr std::array<WillTypeMenuWords, 8> willTypeMenuWords{{
    {WillType::HusbandSimple,   u"Husband",        {},                  u"Simple Will Wife Gets Everything"},
    {WillType::HusbandChildren, u"Husband",        u"If Wife Dies",     u"Everything To Children"},
    {WillType::HusbandSiblings, u"Husband",        u"If Wife Dies",     u"Everything to Brothers and Sisters"},
    {WillType::WifeSimple,      u"Wife",           {},                  u"Simple Will Husband Gets Everything"},
    {WillType::WifeChildren,    u"Wife",           u"If Husband Dies",  u"Everything To Children"},
    {WillType::WifeSiblings,    u"Wife",           u"If Husband Dies",  u"Everything To Brothers and Sisters"},
    {WillType::SingleParents,   u"Single Person",  {},                  u"Everything To Parents"},
    {WillType::SingleSiblings,  u"Single Person",  {},                  u"Everything To Brothers and Sisters"},
}};
// clang-format on

constexpr const WillTypeMenuWords &menuWords(WillType type)
{
    for (const WillTypeMenuWords &words : willTypeMenuWords) {
        if (words.type == type)
            return words;
    }
    return willTypeMenuWords.front();
}

/// The will type as the menu leads to it: "Husband, If Wife Dies, Everything
/// To Children".
QString willTypeInWords(WillType type);

/// The eight rows, one per will type, in menu order.
std::span<const WillTypeRow> willTypeCatalogue();
const WillTypeRow &catalogueRow(WillType type);

// Texts shared by every window.
inline constexpr QStringView label1Caption = u"Enter The Name Of The Person The Will Is For";
inline constexpr QStringView label5Caption
    = u" Enter Day Of The Month Spelled Out Example  ( First,Thirty First)";
inline constexpr QStringView label6Caption = u"Enter the Month Example (May, June)";
inline constexpr QStringView label7Caption = u"Enter the Year Example (1999)";
inline constexpr QStringView hoverText2
    = u"Type in the name of the person the will is for and press the TAB key (DO NOT PRESS ENTER).";
inline constexpr QStringView hoverText5
    = u"Enter the name of the person that will care for the Kids "
      u"if both parents should die, and press the TAB key.";
inline constexpr QStringView hoverText6
    = u"Spell out the day of the month if it is the 1st of June, "
      u"you type First and press the TAB key.";
inline constexpr QStringView hoverText7 = u"Spell out the name of the month and press the TAB key";
inline constexpr QStringView hoverText8 = u"Enter the year in a number format such as 1999";
inline constexpr QStringView hoverPrint = u"Click Once here to print out the will";
inline constexpr QStringView hoverCancel = u"Don't Print out will and return to Main Menu";

/// The caption of a row's label and the hover text of its box, in a window.
QStringView labelCaption(const WillTypeRow &row, Particular particular);
QStringView hoverText(const WillTypeRow &row, Particular particular);

/// Sizes of the labels and boxes, the same in every window.
QSize labelSize(Particular particular);
QSize boxSize(Particular particular);

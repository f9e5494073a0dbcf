/*
 * Keeps the fixed texts and twip geometry that tell the data-entry windows apart, one table row
 * for each will type, and answers look-ups in it. A caller gets the row of a type from
 * catalogueRow, then passes it with a particular to labelCaption or hoverText, which choose
 * between the row's own text and one that the windows share. Entry rows, label sizes and box sizes
 * are arrays indexed by particular, so their order must agree with that enumeration. The table is
 * constant, and the texts it views are string literals, which last as long as the program.
 */
#include "will_type_catalogue.h"

#include <algorithm>
#include <cassert>

#include <QStringList>

namespace {

using P = Particular;
using Rows = std::array<std::optional<EntryRow>, particularCount>;

constexpr QStringView spouseHover = u" Enter the spouses name and press the TAB key.";
constexpr QStringView executorHover = u" Enter the Executors name and press the TAB key.";
constexpr QStringView hisWifeAlternate
    = u"The name of the person to be the sole Executor and Trustee of this Will If his wife is "
      u"unable or unwilling to act due to sickness or death. Press the TAB key ";
constexpr QStringView herHusbandAlternate
    = u"The name of the person to be the sole Executor and Trustee of this Will If her Husband is "
      u"unable or unwilling to act due to sickness or death. Press the TAB key ";
// Differs from herHusbandAlternate only in the small h of "husband". WifeSiblings uses this one
// and WifeChildren the other, so merging the two would change the text of one window.
constexpr QStringView herLowerHusbandAlternate
    = u"The name of the person to be the sole Executor and Trustee of this Will If her husband is "
      u"unable or unwilling to act due to sickness or death. Press the TAB key ";
constexpr QStringView executorAlternate
    = u"The name of the person to be the sole Executor and Trustee of this Will If Executor is "
      u"unable or unwilling to act due to sickness or death. Press the TAB key ";

// Row layouts: label and box positions of each row present.
// clang-format off
Rows sevenRows(bool will2)
{
    // The place in the array is the particular's index, so entries must not be reordered. Passing
    // true, as WifeChildren does, shifts three boxes slightly: the guardian box starts at x 210
    // instead of 240, the day box at y 4200 instead of 4215, and the month box at x 240 instead of
    // 210.
    return {{
        EntryRow{P::TestatorName,      {210, 1830}, {225, 2040}},
        EntryRow{P::FirstNominee,      {240, 2355}, {210, 2580}},
        EntryRow{P::AlternateExecutor, {195, 2880}, {210, 3120}},
        EntryRow{P::GuardianName,      {225, 3435}, {will2 ? 210 : 240, 3660}},
        EntryRow{P::SigningDay,        {165, 4005}, {240, will2 ? 4200 : 4215}},
        EntryRow{P::SigningMonth,      {210, 4500}, {will2 ? 240 : 210, 4725}},
        EntryRow{P::SigningYear,       {210, 5010}, {240, 5220}},
    }};
}

// The layout without a guardian. The signing rows move up into the space: the label of the day
// stands at y 3480 here and at 4005 in sevenRows.
Rows sixRows()
{
    // The nullopt keeps the guardian's place. Leaving it out would shift the signing rows down one
    // index, and a look-up by particular would find the wrong row.
    return {{
        EntryRow{P::TestatorName,      {210, 1830}, {225, 2040}},
        EntryRow{P::FirstNominee,      {240, 2355}, {210, 2580}},
        EntryRow{P::AlternateExecutor, {195, 2880}, {210, 3120}},
        std::nullopt,
        EntryRow{P::SigningDay,        {195, 3480}, {240, 3720}},
        EntryRow{P::SigningMonth,      {225, 4065}, {240, 4290}},
        EntryRow{P::SigningYear,       {240, 4635}, {285, 4875}},
    }};
}

// The layout with neither an alternate executor nor a guardian, for the two simple wills.
// WifeSimple passes true, HusbandSimple false.
Rows fiveRows(bool will6)
{
    // Both missing rows keep their places as nullopt, so the day is still the fifth element. With
    // will6 true its label is at y 2910 and its box at 3120, which leaves 210 twips between their
    // tops; with false they are at 2895 and 3135, which leaves 240.
    return {{
        EntryRow{P::TestatorName,      {210, 1830}, {240, 2040}},
        EntryRow{P::FirstNominee,      {240, 2355}, {210, 2580}},
        std::nullopt,
        std::nullopt,
        will6 ? EntryRow{P::SigningDay,  {165, 2910}, {225, 3120}}
              : EntryRow{P::SigningDay,  {165, 2895}, {225, 3135}},
        EntryRow{P::SigningMonth,      {210, 3435}, {will6 ? 210 : 225, 3675}},
        will6 ? EntryRow{P::SigningYear, {195, 4020}, {210, 4260}}
              : EntryRow{P::SigningYear, {210, 4005}, {210, 4215}},
    }};
}

// Scope text and hover box: centred without a scroll bar, or left-aligned with one.
constexpr QRect centredScope{60, 885, 6810, 645};
constexpr QRect scrollingScope{360, 870, 6450, 645};
constexpr QRect centredHelp{225, 1005, 6795, 615};
constexpr QRect scrollingHelp{225, 915, 6795, 750};

// The holder's place for the rows that do not give their own; HusbandChildren and WifeChildren do.
// The button rectangles below count from this panel's corner: Print runs from y 120 to 615 and
// Cancel from 720 to 1215, so both fit in its height of 1305 with 105 twips between them.
constexpr QRect controls{4155, 4245, 2835, 1305};
constexpr QRect printButton{120, 120, 2535, 495};
constexpr QRect cancelButton{120, 720, 2535, 495};

// Values are matched to the fields of WillTypeRow by position alone. Many neighbouring fields have
// the same type, so two swapped texts or rectangles still compile; a field added to the struct
// must be added at the same place in each row. Texts and layout must also agree: label3 and hover4
// are empty where the layout has no alternate executor, and label4 is empty where it has no
// guardian. The layout functions are not constexpr, so the table may be filled only during static
// initialisation, and initialisers of globals in other sources must not rely on it.
const WillTypeRow rows[] = {
    {WillType::HusbandSimple, u"menu005", u"Will5", u"Quillmere 96", u"Quillmere 96",
     u"Enter His Wifes Name", {}, {}, spouseHover, {},
     u"Scope Of This Will: A Husband leaving everything to his wife.",
     true,
     {7305, 5880}, true, {0, 0}, {180, 135}, {1560, 0, 4695, 555}, {1080, 195, 4755, 555},
     {120, 120}, {6120, 0}, centredScope, false, centredHelp, fiveRows(false),
     ButtonHolder::Panel, controls, u"Husband", printButton, u"Print", u"Command2", cancelButton},

    {WillType::WifeSimple, u"mnu006", u"Will6", u"Quillmere 96", u"Quillmere 96",
     u"Enter Her Husbands Name", {}, {}, spouseHover, {},
     u"Scope Of This Will: A Wife leaving everything to her Husband.",
     true,
     {7305, 5880}, true, {0, 0}, {180, 135}, {1440, 0, 4695, 555}, {1080, 195, 4635, 555},
     {120, 120}, {6120, 120}, centredScope, false, centredHelp, fiveRows(true),
     ButtonHolder::Panel, controls, u"Husband", printButton, u"Print", u"Command2", cancelButton},

    {WillType::HusbandChildren, u"menu001", u"Main", u"QUILLMERE 96", u"Quillmere 96",
     u"Enter His Wifes Name", u"Enter The Name of the Executor if His Wifes is unable To Serve",
     u"Enter the name of the Guardian if His Wife Should Die", spouseHover, hisWifeAlternate,
     u"Scope Of This Will: A Husband leaving everything to his wife, if his wife dies before him "
     u"This document Leaves everything to his children.",
     true,
     {7305, 5865}, true, {0, 0}, {180, 120}, {1200, 120, 4575, 555}, {1080, 240, 4815, 555},
     {120, 135}, {6120, 120}, centredScope, false, centredHelp, sevenRows(false),
     ButtonHolder::Frame, {4320, 4200, 2775, 1455}, u"Husband", {240, 240, 2415, 495}, u"Print ",
     u"Command1", {240, 840, 2415, 495}},

    {WillType::WifeChildren, u"mnu002", u"Will2", u"Quillmere 96", u"Quillmere 96",
     u"Enter Her Husband's Name", u"Enter The Name of the Executor if Her Husband is unable To Serve",
     u"Enter the name of the Guardian if Her Husband Should Die", spouseHover, herHusbandAlternate,
     u"Scope Of This Will: A Wife leaving everything to her Husband, if her Husband dies before "
     u"her This document Leaves everything to her children.",
     false,
     {7305, 5865}, true, {0, 0}, {180, 135}, {1200, 0, 4575, 555}, {1080, 195, 4755, 555},
     {120, 120}, {6120, 180}, centredScope, false, {240, 1005, 6795, 615}, sevenRows(true),
     ButtonHolder::Panel, {4155, 4245, 2835, 1320}, u"Husband", {240, 120, 2415, 495}, u"Print",
     u"Command2", {240, 720, 2415, 495}},

    {WillType::HusbandSiblings, u"mnu003", u"will3", u"Quillmere 96", u"Quillmere 96",
     u"Enter His Wifes Name", u"Enter The Name of the Executor if His Wifes is unable To Serve", {},
     spouseHover, hisWifeAlternate,
     u"Scope Of This Will: Husband leaving everything to his wife, since the couple have no "
     u"children, if the wife dies before the husband leaving everything, in equal parts, to the "
     u"husband's own brothers and sisters (not the wife's) who are alive at the husband's death; "
     u"if one of them dies before the husband, his or her children get nothing, and if none of "
     u"them is alive at the husband's death the will gives nothing to anyone. ",
     true,
     {7305, 5880}, true, {0, 15}, {180, 135}, {1200, 0, 4695, 555}, {960, 195, 4755, 555},
     {120, 120}, {6120, 120}, scrollingScope, true, scrollingHelp, sixRows(),
     ButtonHolder::Panel, controls, u"Husband", printButton, u"Print", u"Command2", cancelButton},

    {WillType::WifeSiblings, u"mnu004", u"will4", u"Quillmere 96", u"Quillmere 96",
     u"Enter Her Husbands Name", u"Enter The Name of the Executor if Her Husbands is unable To Serve",
     {}, spouseHover, herLowerHusbandAlternate,
     u"Scope Of This Will: Wife leaving everything to Her Husband, since the couple have no "
     u"children, if the Husband dies before the Wife leaving everything, in equal parts, to the "
     u"wife's own brothers and sisters (not the husband's) who are alive at the wife's death; if "
     u"one of them dies before the wife, his or her children get nothing, and if none of them is "
     u"alive at the wife's death the will gives nothing to anyone. ",
     true,
     {7305, 5865}, true, {0, 0}, {180, 135}, {1200, 0, 4695, 555}, {960, 240, 4755, 555},
     {120, 120}, {6120, 120}, scrollingScope, true, scrollingHelp, sixRows(),
     ButtonHolder::Panel, controls, u"Husband", {120, 240, 2535, 375}, u"Print", u"Command2",
     {120, 720, 2535, 375}},

    {WillType::SingleParents, u"mnu007", u"will7", u"Quillmere 96", u"Quillmere 96",
     u"Enter Executor's Name", u"Enter The Name of the Executor if Executor is unable To Serve", {},
     executorHover, executorAlternate,
     u"Scope Of This Will: Single person, leaving everything in two equal parts to that person's "
     u"parents; if one parent dies before that person, everything to the other parent; if both "
     u"die before that person, everything in equal parts to his or her brothers and sisters.",
     true,
     {7305, 5880}, true, {0, 0}, {180, 135}, {1440, 0, 4575, 555}, {960, 195, 4695, 555},
     {120, 120}, {6120, 120}, scrollingScope, true, {210, 930, 6795, 750}, sixRows(),
     ButtonHolder::Panel, controls, u"husband", printButton, u"Print", u"Command2", cancelButton},

    {WillType::SingleSiblings, u"mnu008", u"will8", u"wills008", u"Quillmere",
     u"Enter Executor's Name", u"Enter The Name of the Executor if Executor is unable To Serve", {},
     executorHover, executorAlternate,
     u"Single person, leaving everything in equal parts to the brothers and sisters that person "
     u"has on the day the will is signed, and if one of those brothers or sisters dies before "
     u"that single person, leaving the share of that brother or sister to their children alive "
     u"at that person's death (in equal parts), and if that brother or sister leaves no such "
     u"children, that share goes to no one under the will.",
     false,
     {7425, 5985}, false, {45, 45}, {180, 135}, {1320, 195, 4140, 555}, {1260, 195, 4140, 555},
     {420, 135}, {5760, 180}, scrollingScope, true, {210, 930, 6795, 750}, sixRows(),
     ButtonHolder::Panels, controls, u"Husband", {315, 315, 2310, 420}, {}, u"Command3D1",
     {315, 810, 2325, 390}},
};
// clang-format on

} // namespace

// The span views the table itself without copying it, so it and references to its rows stay valid
// while the program runs.
std::span<const WillTypeRow> willTypeCatalogue() { return rows; }

// Searches by type, so the order of the rows does not matter here. The reference is to the table's
// own row, and a window may keep it.
const WillTypeRow &catalogueRow(WillType type)
{
    const auto found = std::find_if(std::begin(rows), std::end(rows),
                                    [type](const WillTypeRow &row) { return row.type == type; });
    // A new will type needs a row before it is looked up. The assert checks this only in builds
    // that do not define NDEBUG.
    assert(found != std::end(rows));
    return *found;
}

// The name of the testator and the signing date have the same captions in each window; the three
// captions between them come from the row. For a particular the window lacks, such as the guardian
// in HusbandSiblings, the result is an empty view.
QStringView labelCaption(const WillTypeRow &row, Particular particular)
{
    switch (particular) {
    case P::TestatorName:
        return label1Caption;
    case P::FirstNominee:
        return row.label2;
    case P::AlternateExecutor:
        return row.label3;
    case P::GuardianName:
        return row.label4;
    case P::SigningDay:
        return label5Caption;
    case P::SigningMonth:
        return label6Caption;
    case P::SigningYear:
        return label7Caption;
    }
    // The switch has no default, so that a compiler can warn when a new particular is not handled;
    // a value outside the cases ends here with an empty view.
    return {};
}

// Chooses as labelCaption does, but hover texts are numbered after the boxes, one ahead of the
// labels: FirstNominee takes label2 there and hover3 here. The guardian's text is shared, so it is
// returned even for a window without that row; whether the row exists must be read from rows.
QStringView hoverText(const WillTypeRow &row, Particular particular)
{
    switch (particular) {
    case P::TestatorName:
        return hoverText2;
    case P::FirstNominee:
        return row.hover3;
    case P::AlternateExecutor:
        return row.hover4;
    case P::GuardianName:
        return hoverText5;
    case P::SigningDay:
        return hoverText6;
    case P::SigningMonth:
        return hoverText7;
    case P::SigningYear:
        return hoverText8;
    }
    return {};
}

// Sizes are in twips, like the positions in the table.
QSize labelSize(Particular particular)
{
    static constexpr std::array sizes{QSize(4335, 255), QSize(2925, 225), QSize(6840, 285),
                                      QSize(5955, 225), QSize(5745, 270), QSize(3390, 240),
                                      QSize(2730, 255)};
    // The index is not checked, and the array's length is deduced from its initialisers. A new
    // particular therefore needs its size at the matching place here and in boxSize.
    return sizes[static_cast<std::size_t>(particular)];
}

// Name boxes are 6300 to 6345 twips wide, the day and month boxes about half that, and the year
// box 1965.
QSize boxSize(Particular particular)
{
    static constexpr std::array sizes{QSize(6300, 330), QSize(6330, 300), QSize(6345, 315),
                                      QSize(6330, 330), QSize(3105, 285), QSize(3120, 300),
                                      QSize(1965, 300)};
    return sizes[static_cast<std::size_t>(particular)];
}

QString willTypeInWords(WillType type)
{
    const WillTypeMenuWords &words = menuWords(type);
    QStringList parts{words.person.toString()};
    // Two-level menu entries have no branch. Skipping it avoids an empty part between two
    // separators: WifeSimple gives "Wife, Simple Will Husband Gets Everything".
    if (!words.branch.isEmpty())
        parts << words.branch.toString();
    parts << words.item.toString();
    return parts.join(QStringLiteral(", "));
}

/*
 * Holds the main window's menu tree as one flat constant table and hands it out as a span. Nesting
 * lives in the names: menu001 names menuwd as its parent, menuwd names menuhusband, and that names
 * CaWillMneu, which sits on the menu bar. The names are therefore keys, odd spellings included:
 * renaming a submenu means changing the parent of each row under it, and a new row goes below its
 * submenu's row. The captions of the will branches come from menuWords, the others are written
 * here.
 */
#include "main_menu_table.h"

#include "will_type_catalogue.h"

#include <array>

namespace {

using enum MenuAction;
using W = WillType;

// clang-format off
// parent          name           caption                                  action    will type            command line
constexpr std::array rows{
    MenuRow{u"",           u"Filemenu",    u"&File",                                Submenu,  {},                  {}},
    MenuRow{u"Filemenu",   u"ExitMenu",    u"&Exit",                                Exit,     {},                  {}},
    MenuRow{u"",           u"CaWillMneu",  u"&Create A Will",                       Submenu,  {},                  {}},
    MenuRow{u"CaWillMneu", u"menuhusband", menuWords(W::HusbandSimple).person,  Submenu,  {},                  {}},
    MenuRow{u"menuhusband",u"menu005",     menuWords(W::HusbandSimple).item,    ShowWill, W::HusbandSimple,    {}},
    MenuRow{u"menuhusband",u"menuwd",      menuWords(W::HusbandChildren).branch, Submenu,  {},                  {}},
    MenuRow{u"menuwd",     u"menu001",     menuWords(W::HusbandChildren).item,  ShowWill, W::HusbandChildren,  {}},
    MenuRow{u"menuwd",     u"mnu003",      menuWords(W::HusbandSiblings).item,  ShowWill, W::HusbandSiblings,  {}},
    MenuRow{u"CaWillMneu", u"mnuwife",     menuWords(W::WifeSimple).person,     Submenu,  {},                  {}},
    MenuRow{u"mnuwife",    u"mnu006",      menuWords(W::WifeSimple).item,       ShowWill, W::WifeSimple,       {}},
    MenuRow{u"mnuwife",    u"mnuhds",      menuWords(W::WifeChildren).branch,   Submenu,  {},                  {}},
    MenuRow{u"mnuhds",     u"mnu002",      menuWords(W::WifeChildren).item,     ShowWill, W::WifeChildren,     {}},
    MenuRow{u"mnuhds",     u"mnu004",      menuWords(W::WifeSiblings).item,     ShowWill, W::WifeSiblings,     {}},
    MenuRow{u"CaWillMneu", u"mnusp",       menuWords(W::SingleParents).person,  Submenu,  {},                  {}},
    MenuRow{u"mnusp",      u"mnu007",      menuWords(W::SingleParents).item,    ShowWill, W::SingleParents,    {}},
    MenuRow{u"mnusp",      u"mnu008",      menuWords(W::SingleSiblings).item,   ShowWill, W::SingleSiblings,   {}},
    MenuRow{u"",           u"mnu015",      u"&Affidavit",                           Launch,   {},                  u"write.exe affid.doc"},
    MenuRow{u"",           u"Menuhelp",    u"&Help",                                Launch,   {},                  u"Winhelp.exe QMR95HLP.hlp"},
};
// clang-format on

} // namespace

// The span and the string views in its rows refer to static storage, so a caller may keep them for
// the whole run. Check a row's action before reading its will type: a {} there is still a value of
// the enum, not a mark for none.
std::span<const MenuRow> mainMenuRows() { return rows; }

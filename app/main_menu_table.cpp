#include "main_menu_table.h"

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
    MenuRow{u"CaWillMneu", u"menuhusband", u"Husband",                              Submenu,  {},                  {}},
    MenuRow{u"menuhusband",u"menu005",     u"Simple Will Wife Gets Everything",     ShowWill, W::HusbandSimple,    {}},
    MenuRow{u"menuhusband",u"menuwd",      u"If Wife Dies",                         Submenu,  {},                  {}},
    MenuRow{u"menuwd",     u"menu001",     u"Everything To Children",               ShowWill, W::HusbandChildren,  {}},
    MenuRow{u"menuwd",     u"mnu003",      u"Everything to Brothers and Sisters",   ShowWill, W::HusbandSiblings,  {}},
    MenuRow{u"CaWillMneu", u"mnuwife",     u"Wife",                                 Submenu,  {},                  {}},
    MenuRow{u"mnuwife",    u"mnu006",      u"Simple Will Husband Gets Everything",  ShowWill, W::WifeSimple,       {}},
    MenuRow{u"mnuwife",    u"mnuhds",      u"If Husband Dies",                      Submenu,  {},                  {}},
    MenuRow{u"mnuhds",     u"mnu002",      u"Everything To Children",               ShowWill, W::WifeChildren,     {}},
    MenuRow{u"mnuhds",     u"mnu004",      u"Everything To Brothers and Sisters",   ShowWill, W::WifeSiblings,     {}},
    MenuRow{u"CaWillMneu", u"mnusp",       u"Single Person",                        Submenu,  {},                  {}},
    MenuRow{u"mnusp",      u"mnu007",      u"Everything To Parents",                ShowWill, W::SingleParents,    {}},
    MenuRow{u"mnusp",      u"mnu008",      u"Everything To Brothers and Sisters",   ShowWill, W::SingleSiblings,   {}},
    MenuRow{u"",           u"mnu015",      u"&Affidavit",                           Launch,   {},                  u"write.exe affid.doc"},
    MenuRow{u"",           u"Menuhelp",    u"&Help",                                Launch,   {},                  u"Winhelp.exe QMR95HLP.hlp"},
};
// clang-format on

} // namespace

std::span<const MenuRow> mainMenuRows() { return rows; }

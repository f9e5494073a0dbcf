#pragma once

#include "will_type.h"

#include <QStringView>

#include <span>

/// What choosing a menu item does.
enum class MenuAction {
    Submenu, ///< opens its submenu, nothing else
    Exit, ///< ends the program
    ShowWill, ///< shows the data-entry window of its will type
    Launch, ///< hands its command line to the desktop
};

/// One item of the main window's menu tree. The "&" in a caption marks the
/// item's access key.
struct MenuRow {
    QStringView parent; ///< name of the submenu it is in; empty on the menu bar
    QStringView name;
    QStringView caption;
    MenuAction action;
    WillType willType; ///< for ShowWill
    QStringView commandLine; ///< for Launch
};

/// The menu tree in display order: a submenu's row comes before its items.
std::span<const MenuRow> mainMenuRows();

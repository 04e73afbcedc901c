// The items of the main window's menu, in menu order.
#pragma once

namespace tovi {

enum class MenuItem {
    Spiel,
    NeuesSpiel,
    Bestenliste,
    Beenden,
    Optionen,
    Ton,
    Musik,
    Sprache,
    Deutsch,
    English,
    Symbole,
    ProgInfos,
    Hilfe,
    Info,
};
inline constexpr int MenuItemCount = static_cast<int>(MenuItem::Info) + 1;

}  // namespace tovi

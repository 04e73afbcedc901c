// The items of the main window's menu, in menu order.
#pragma once

namespace tovi {

enum class MenuItem {
    Game,
    NewGame,
    BestList,
    Quit,
    Options,
    Sound,
    Music,
    Language,
    German,
    English,
    Symbols,
    ProgramInfo,
    Help,
    About,
};
inline constexpr int MenuItemCount = static_cast<int>(MenuItem::About) + 1;

}  // namespace tovi

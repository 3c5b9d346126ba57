#pragma once
// The screens a controller can be on, and the five flags each one stands for. The flags
// (GameOver, Paused, CategoryShow, isMenu, Playing) are the game's own fields, which its
// routines, its Back key and the runner's state read; every screen change sets all five
// from this one table, so no screen can be left with a flag of the one before.

namespace trivium {

enum class Screen {
  MenuHome,        // the menu's home page
  MenuPage,        // the menu's profile or settings page
  Categories,      // the category screen, nothing picked yet
  Roulette,        // the random game's category roulette spinning
  CategoryPicked,  // the random game's category screen after a pick (or back from the error panel)
  Loading,         // a game's bank loading, or its download error panel
  Question,        // a game running (a question presented, open, judged or reviewed)
  Paused,          // a game paused
  GameOverPanel,   // the game-over panel
};

struct ScreenFlags {
  bool GameOver;
  bool Paused;
  bool CategoryShow;
  bool isMenu;
  bool Playing;
};

constexpr ScreenFlags FlagsOf(Screen screen) {
  switch (screen) {
    case Screen::MenuHome: return {true, false, false, true, false};
    case Screen::MenuPage: return {true, false, false, false, false};
    case Screen::Categories: return {true, false, true, false, false};
    case Screen::Roulette: return {true, false, false, false, true};
    case Screen::CategoryPicked: return {true, false, true, false, true};
    case Screen::Loading: return {true, false, false, false, true};
    case Screen::Question: return {false, false, false, false, true};
    case Screen::Paused: return {false, true, false, false, true};
    case Screen::GameOverPanel: return {true, false, false, false, true};
  }
  return {true, false, false, false, false};
}

}  // namespace trivium

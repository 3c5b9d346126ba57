// The screens of the controller: each one sets the five flags the game's routines and the
// Back key read, all together, and playing walks through them in the order the player sees.
#include "quiz/screen.h"
#include "demo2_fixture.h"
#include "list_game_fixture.h"

namespace trivium::testing_game {
namespace {

// One screen with the values its five flags must have. The tests drive the controller through its
// screens and compare it with these rows after each move, so a new screen needs a row here before
// it can be checked.
struct Row {
  Screen screen;
  const char* name;
  // The table fills these by position, and all five are bools, so a changed order here would still
  // compile and silently check the wrong flags.
  bool GameOver, Paused, CategoryShow, isMenu, Playing;
};

// The flags each screen stands for, as the Back key and the category roulette expect them.
constexpr Row kScreens[] = {
    {Screen::MenuHome, "MenuHome", true, false, false, true, false},
    {Screen::MenuPage, "MenuPage", true, false, false, false, false},
    {Screen::Categories, "Categories", true, false, true, false, false},
    {Screen::Roulette, "Roulette", true, false, false, false, true},
    {Screen::CategoryPicked, "CategoryPicked", true, false, true, false, true},
    {Screen::Loading, "Loading", true, false, false, false, true},
    {Screen::Question, "Question", false, false, false, false, true},
    {Screen::Paused, "Paused", false, true, false, false, true},
    {Screen::GameOverPanel, "GameOverPanel", true, false, false, false, true},
};

// A screen without a row fails the test but does not stop it; the first row is returned only so
// that the caller has a valid reference to go on with.
const Row& RowOf(Screen s) {
  for (const auto& row : kScreens) {
    if (row.screen == s) return row;
  }
  ADD_FAILURE() << "no row for a screen";
  return kScreens[0];
}

void ExpectFlagsOf(const QuizController& c, Screen s) {
  const Row& row = RowOf(s);
  // The flags alone cannot tell all screens apart: Roulette, Loading and GameOverPanel have the
  // same five values. Only this comparison separates them.
  EXPECT_EQ(c.CurrentScreen(), s) << "expected " << row.name;
  EXPECT_EQ(c.GameOver, row.GameOver) << row.name;
  EXPECT_EQ(c.Paused, row.Paused) << row.name;
  EXPECT_EQ(c.CategoryShow, row.CategoryShow) << row.name;
  EXPECT_EQ(c.isMenu, row.isMenu) << row.name;
  EXPECT_EQ(c.Playing, row.Playing) << row.name;
}

// Runs all 81 ordered pairs, a screen after itself included, on one controller with no scene
// loaded. A flag that a screen forgot to set would keep the value of the one before: Paused ->
// Question, for instance, must clear Paused.
TEST(ScreenFlags, EnteringOneSetsAllFiveFlagsWhicheverScreenCameBefore) {
  Demo1Controller c;
  for (const auto& from : kScreens) {
    for (const auto& to : kScreens) {
      SCOPED_TRACE(std::string(from.name) + " -> " + to.name);
      c.EnterScreen(from.screen);
      c.EnterScreen(to.screen);
      ExpectFlagsOf(c, to.screen);
    }
  }
}

class ListScreens : public ListGame {
 protected:
  // Only the bank is set here; the test calls Load itself because it has to pass the number of
  // lives.
  void SetUp() override { SetBank("general", TextQuestions(3)); }
};

TEST_F(ListScreens, PlayingTheListGameWalksThroughTheScreensThePlayerSees) {
  Load([](Demo1Controller& c) { c.LivesCount = 1; });
  ExpectFlagsOf(*controller, Screen::MenuHome);
  sim.Click("ProfileButton");
  ExpectFlagsOf(*controller, Screen::MenuPage);
  sim.PressKey(Key::Back);
  ExpectFlagsOf(*controller, Screen::MenuHome);
  sim.StepSeconds(0.5);  // the menu takes presses again once the fade home has ended
  sim.Click("PlayButton");
  ExpectFlagsOf(*controller, Screen::Categories);
  sim.PressKey(Key::Back);
  ExpectFlagsOf(*controller, Screen::MenuHome);

  PickCategory("General");
  ExpectFlagsOf(*controller, Screen::Loading);
  WaitForOpenQuestion();
  ExpectFlagsOf(*controller, Screen::Question);
  sim.PressKey(Key::Back);
  ExpectFlagsOf(*controller, Screen::Paused);
  sim.PressKey(Key::Back);
  ExpectFlagsOf(*controller, Screen::Question);

  WaitUntilPressable();
  PressWrong();  // the only life
  // The judged question stays the current screen until the game-over panel is actually shown.
  ExpectFlagsOf(*controller, Screen::Question);
  sim.StepUntil([&] { return Shown("GameOverCanvas"); }, 3);
  ExpectFlagsOf(*controller, Screen::GameOverPanel);
  controller->RestartGame();
  // This bank of three is dealt within the call, so no Loading screen comes between.
  ExpectFlagsOf(*controller, Screen::Question);
  controller->ForfeitGame();
  ExpectFlagsOf(*controller, Screen::MenuHome);
}

class RandomScreens : public RandomGame {
 protected:
  // Every category gets questions, since the roulette may stop at any of them.
  void SetUp() override { SetAllBanks(TextQuestions(3)); }
};

TEST_F(RandomScreens, TheRouletteAndItsPickAreScreensOfTheirOwn) {
  Load(2);
  OpenCategories();
  ExpectFlagsOf(*controller, Screen::Categories);
  Spin();
  ExpectFlagsOf(*controller, Screen::Roulette);
  sim.PressKey(Key::Back);  // ignored while spinning
  ExpectFlagsOf(*controller, Screen::Roulette);
  WaitForPick();
  // CategoryShow is the one flag that changes from Roulette to here, and Playing the one that
  // differs from Categories.
  ExpectFlagsOf(*controller, Screen::CategoryPicked);
  sim.Click("@PlayGame");
  ExpectFlagsOf(*controller, Screen::Loading);
  WaitForOpenQuestion();
  ExpectFlagsOf(*controller, Screen::Question);
  controller->MainMenu();
  ExpectFlagsOf(*controller, Screen::MenuHome);
}

}  // namespace
}  // namespace trivium::testing_game

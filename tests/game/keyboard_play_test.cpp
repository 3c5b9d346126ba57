// Keyboard play end to end, in both games: Enter plays from the home page, Tab and the arrows
// move a focus over the category tiles and Enter picks one, and Enter and Escape take the
// buttons of the game-over, error, review and quit panels. Every key goes through the same
// hit test as a finger.
#include "demo2_fixture.h"
#include "list_game_fixture.h"

namespace trivium::testing_game {
namespace {

using ListKeys = ListGame;

Button* Focused(sim::SimHost& sim) { return sim.CurrentScene().KeyFocus(); }
std::string FocusedName(sim::SimHost& sim) {
  Button* b = Focused(sim);
  return b ? b->GetElement().Name() : "<none>";
}

TEST_F(ListKeys, EnterPlaysTheArrowsWalkTheTilesAndEnterPicksTheOneInFocus) {
  SetBank("science", TextQuestions(3));
  Load();
  sim.PressKey(Key::Enter);
  ASSERT_TRUE(Shown("CategoryCanvas"));
  // The tiles lie two by two: right goes to the neighbour, down to the tile below.
  sim.PressKey(Key::Right);
  ASSERT_NE(Focused(sim), nullptr);
  const std::string first = FocusedName(sim);
  sim.PressKey(Key::Down);
  EXPECT_NE(FocusedName(sim), first);
  sim.PressKey(Key::Left);
  sim.PressKey(Key::Up);
  EXPECT_EQ(FocusedName(sim), first) << "back where it started";
  // From the first tile (General, top left): right to Science.
  while (FocusedName(sim) != "CategoryGeneral") sim.PressKey(Key::Tab);
  sim.PressKey(Key::Right);
  EXPECT_EQ(FocusedName(sim), "CategoryScience");
  sim.PressKey(Key::Enter);
  WaitForOpenQuestion();
  EXPECT_EQ(Text("CurrentCategoryText"), "Science");
  EXPECT_EQ(Focused(sim), nullptr) << "the tile is gone from the screen, and its focus with it";
}

TEST_F(ListKeys, OnTheGameOverPanelEnterPlaysAgainAndTheFocusReachesTheMenuButton) {
  SetBank("general", TextQuestions(3));
  Load([](Demo1Controller& c) { c.LivesCount = 1; });
  StartGame();
  WaitUntilPressable();
  sim.PressKey(static_cast<Key>(static_cast<int>(Key::Num1) + AnyWrong()));
  sim.StepUntil([&] { return Shown("GameOverCanvas"); }, 3);
  sim.PressKey(Key::Enter);
  EXPECT_FALSE(Shown("GameOverCanvas"));
  EXPECT_FALSE(controller->GameOver) << "Play again";
  WaitForOpenQuestion();
  WaitUntilPressable();
  sim.PressKey(static_cast<Key>(static_cast<int>(Key::Num1) + AnyWrong()));
  sim.StepUntil([&] { return Shown("GameOverCanvas"); }, 3);
  sim.PressKey(Key::Back);  // the phone's Back does nothing on the game-over panel
  EXPECT_TRUE(Shown("GameOverCanvas"));
  sim.PressKey(Key::Down);
  sim.PressKey(Key::Down);
  EXPECT_EQ(FocusedName(sim), "MenuButton");
  sim.PressKey(Key::Enter);
  EXPECT_TRUE(Shown("MenuCanvas"));
  EXPECT_FALSE(Shown("GameOverCanvas"));
}

TEST_F(ListKeys, WithPausingOffEscapeOpensTheQuitPanelAndKeepsItUpAndEnterKeepsPlaying) {
  SetBank("general", TextQuestions(3));
  Load([](Demo1Controller& c) { c.EnablePausing = false; });
  StartGame();
  sim.PressKey(Key::Back);
  ASSERT_TRUE(Shown("QuitPanel"));
  sim.PressKey(Key::Back);  // PauseGame again: the panel is shown again, the game not paused
  EXPECT_TRUE(Shown("QuitPanel"));
  EXPECT_FALSE(controller->Paused);
  EXPECT_EQ(sim.clock.TimeScale(), 1.0f);
  sim.PressKey(Key::Enter);
  EXPECT_FALSE(Shown("QuitPanel")) << "as Keep playing does";
  EXPECT_FALSE(controller->GameOver);
}

using RandomKeyPlay = RandomGame;

TEST_F(RandomKeyPlay, EnterPlaysFromTheHomePageAndEnterClosesTheReview) {
  SetAllBanks(TextQuestions(3));
  Load(2);
  sim.PressKey(Key::Enter);
  ASSERT_TRUE(Shown("CategoryCanvas"));
  EXPECT_FALSE(Shown("PlayButton")) << "the same press did not also play";
  sim.PressKey(Key::Tab);
  WaitForPick();
  sim.PressKey(Key::Enter);
  WaitForOpenQuestion();
  WaitUntilPressable();
  AnswerAndWaitForOffer(true);
  sim.Click("ReviewButton");
  ASSERT_TRUE(Shown("ReviewPanel"));
  sim.PressKey(Key::Enter);
  EXPECT_FALSE(Shown("ReviewPanel"));
  EXPECT_TRUE(Shown("ContinueButton"));
  sim.PressKey(Key::Enter);
  WaitForOpenQuestion();
  EXPECT_EQ(controller->Questions.size(), 2u);
}

}  // namespace
}  // namespace trivium::testing_game

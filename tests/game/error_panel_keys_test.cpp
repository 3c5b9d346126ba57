// The error panel by the keyboard: Back does nothing there (the loading rule), so Enter
// takes its way back in both games; otherwise a player without a mouse is stuck behind it.
// In the random game Enter also plays the pick, which must not start under the panel or
// the moment it closes.
#include "demo2_fixture.h"
#include "list_game_fixture.h"

namespace trivium::testing_game {
namespace {

class ListErrorKeys : public ListGame {};

TEST_F(ListErrorKeys, EnterLeadsFromTheErrorPanelBackToTheCategories) {
  Load();
  Category("General").OfflinePath = "banks/not-there";
  PickCategory("General");
  sim.StepUntil([&] { return Shown("ErrorPanel"); }, 3);
  ASSERT_TRUE(Shown("ErrorPanel"));

  sim.PressKey(Key::Enter);
  EXPECT_FALSE(Shown("ErrorPanel"));
  EXPECT_TRUE(Shown("CategoryGroup"));
  EXPECT_TRUE(controller->CategoryShow);
  EXPECT_FALSE(Shown("GameCanvas"));
}

class RandomErrorKeys : public RandomGame {
 protected:
  void SetUp() override { SetAllBanks(TextQuestions(3)); }
};

TEST_F(RandomErrorKeys, EnterLeadsFromTheErrorPanelBackToThePickWithoutPlayingIt) {
  Load(3);
  OpenCategories();
  const int picked = SpinAndPick();
  Record(picked).OfflinePath = "banks/not-there";
  sim.Click("@PlayGame");
  sim.StepUntil([&] { return Shown("ErrorPanel"); }, 3);
  ASSERT_TRUE(Shown("ErrorPanel"));

  sim.PressKey(Key::Enter);
  EXPECT_FALSE(Shown("ErrorPanel"));
  EXPECT_TRUE(Shown("PlayButton"));
  EXPECT_FALSE(Shown("Loading")) << "the same key must not play the pick again the moment the panel closes";
  sim.Step(90);
  EXPECT_FALSE(Shown("ErrorPanel")) << "no second attempt at the bank behind the closed panel";
  EXPECT_FALSE(Shown("GameCanvas"));
  EXPECT_EQ(controller->r, picked);
}

}  // namespace
}  // namespace trivium::testing_game

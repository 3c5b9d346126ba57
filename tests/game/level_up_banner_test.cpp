// A level reached is celebrated in the frame the level goes up: a banner over the level
// caption and a jingle, gone two seconds later; other right answers show nothing.
#include "list_game_fixture.h"

namespace trivium::testing_game {
namespace {

using LevelUp = ListGame;

int JinglesPlayed(const sim::SimHost& sim) {
  int n = 0;
  for (const auto& played : sim.audio.Played()) n += played.clip == "sounds/level_up";
  return n;
}

TEST_F(LevelUp, TheBannerAndTheJingleComeInTheFrameOfTheFifthRightAnswerOfLevelOne) {
  SetBank("general", TextQuestions(20));
  sim.prefs.SetInt("GeneralCorrect", 3);
  Load();
  StartGame("General");
  WaitUntilPressable();
  AnswerAndWaitForNext(true);  // the fourth of level 1
  EXPECT_FALSE(Shown("LevelUpBanner"));
  EXPECT_EQ(JinglesPlayed(sim), 0);
  PressRight();  // the fifth: level 2
  EXPECT_EQ(sim.prefs.GetInt("GeneralLevel", 1), 2);
  EXPECT_TRUE(Shown("LevelUpBanner"));
  EXPECT_EQ(Text("LevelUpText"), "Level 2!");
  EXPECT_EQ(JinglesPlayed(sim), 1);
  // Beside the game's views: the category name and the score stay clear of it.
  const ScreenRect banner = E("LevelUpBanner").WorldRect();
  for (const char* view : {"CurrentCategoryText", "ScoreText", "TimerText", "QuestionDisplay"}) {
    const ScreenRect r = E(view).WorldRect();
    const bool apart =
        banner.x + banner.w <= r.x || r.x + r.w <= banner.x || banner.y + banner.h <= r.y || r.y + r.h <= banner.y;
    EXPECT_TRUE(apart) << view;
  }
  sim.Step(2 * kSecond - 1);
  EXPECT_TRUE(Shown("LevelUpBanner"));
  sim.Step(1);
  EXPECT_FALSE(Shown("LevelUpBanner"));
  WaitForOpenQuestion();
  WaitUntilPressable();
  AnswerAndWaitForNext(true);  // the first of level 2
  EXPECT_FALSE(Shown("LevelUpBanner"));
  EXPECT_EQ(JinglesPlayed(sim), 1);
}

}  // namespace
}  // namespace trivium::testing_game

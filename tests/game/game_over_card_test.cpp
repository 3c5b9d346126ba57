// The game-over card's celebration beside its score texts: the count-up over the score,
// "New best!" when the stored best was beaten, the summary line, and the random game's
// Play again, which goes back to the wheel.
#include "demo2_fixture.h"
#include "list_game_fixture.h"

namespace trivium::testing_game {
namespace {

class ListEnding : public ListGame {
 protected:
  void Play(const std::string& judgements) {
    WaitUntilPressable();
    for (char j : judgements) {
      j == 'R' ? PressRight() : PressWrong();
      sim.StepUntil([&] { return controller->GameOver || (!controller->Answered && !controller->Presenting()); }, 5);
      if (controller->GameOver) return;
      WaitUntilPressable();
    }
  }
};

TEST_F(ListEnding, OutOfLivesAboveTheBestCountsUpTheScoreAndSaysNewBest) {
  SetBank("general", TextQuestions(12));
  sim.prefs.SetFloat("GeneralScore", 100);
  Load([](Demo1Controller& c) { c.LivesCount = 2; });
  StartGame();
  Play("RRWRW");
  ASSERT_TRUE(Shown("GameOverCanvas"));
  const std::string score = Text("FinalScore");
  EXPECT_EQ(Text("CurHighscore"), "Highscore: " + score);  // the card's own texts, untouched
  EXPECT_TRUE(Shown("NewBest"));
  EXPECT_TRUE(Shown("ScoreCountUp"));  // beside the score from the frame the card comes up
  const ScreenRect count = E("ScoreCountUp").WorldRect(), shown = E("FinalScore").WorldRect();
  EXPECT_TRUE(count.y + count.h <= shown.y || shown.y + shown.h <= count.y)
      << "never over the score, which reads " << score << " at once";
  EXPECT_EQ(Text("GameSummary"), "3 / 5 right  \u00b7  60 %  \u00b7  best streak 2");
  sim.Step(kSecond / 2);
  const int halfway = std::stoi(Text("ScoreCountText"));
  EXPECT_GT(halfway, 0);
  EXPECT_LT(halfway, std::stoi(score));
  EXPECT_EQ(Text("FinalScore"), score) << "the score label is never counted";
  sim.Step(kSecond * 7 / 10);
  EXPECT_FALSE(Shown("ScoreCountUp"));  // 1.2 s: counted up, and put away
  EXPECT_EQ(Text("ScoreCountText"), "+" + score);
  EXPECT_EQ(E("NewBest").scale, (Vec3{1, 1, 1}));
}

TEST_F(ListEnding, AllAnsweredBelowTheBestShowsNoNewBestAndLeavesGeniusAlone) {
  SetBank("general", TextQuestions(2));
  sim.prefs.SetFloat("GeneralScore", 5000);
  Load();
  StartGame();
  Play("WR");
  ASSERT_TRUE(Shown("GameOverCanvas"));
  EXPECT_EQ(Text("FinalScore"), "Genius!");
  EXPECT_FALSE(Shown("NewBest"));
  EXPECT_FALSE(Shown("ScoreCountUp"));
  EXPECT_EQ(Text("GameSummary"), "1 / 2 right  \u00b7  50 %  \u00b7  best streak 1");
}

TEST_F(ListEnding, AScoreEqualToTheBestIsNoNewBest) {
  SetBank("general", TextQuestions(1));
  Load();
  StartGame();
  Play("W");  // 0 against a stored best of 0
  ASSERT_TRUE(Shown("GameOverCanvas"));
  EXPECT_FALSE(Shown("NewBest"));
  EXPECT_EQ(Text("GameSummary"), "0 / 1 right  \u00b7  0 %  \u00b7  best streak 0");
}

class RandomEnding : public RandomGame {};

TEST_F(RandomEnding, PlayAgainGoesBackToTheWheelForANewSpin) {
  SetAllBanks(TextQuestions(6));
  Load(6, [](Demo2Controller& c) { c.LivesCount = 1; });
  StartGame();
  Press(AnyWrong());
  WaitForOffer();
  sim.Click("@Continue");
  ASSERT_TRUE(Shown("GameOverCanvas"));
  EXPECT_TRUE(Shown("GameSummary"));
  EXPECT_EQ(Text("GameSummary"), "0 / 1 right  \u00b7  0 %  \u00b7  best streak 0");
  sim.Click("PlayAgainButton");
  EXPECT_FALSE(Shown("GameOverCanvas"));
  EXPECT_TRUE(Shown("CategoryCanvas"));
  EXPECT_FALSE(Shown("MenuCanvas"));
  EXPECT_TRUE(Shown("PickButton"));
  EXPECT_TRUE(controller->CategoryShow);
  EXPECT_FALSE(controller->Playing);
}

}  // namespace
}  // namespace trivium::testing_game

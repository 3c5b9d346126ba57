// The game-over panel when the game's score and the stored best differ either way, the
// high score stored exactly as earned and on disk by the end of the frame, and a player who
// leaves after the judged question's screenshot but before its next step.
#include "demo2_fixture.h"
#include "list_game_fixture.h"

namespace trivium::testing_game {
namespace {

struct BestCase {
  const char* name;
  float storedBest;
  int rightAnswers;   // each pressed as soon as it can be, with the whole time left
  float timerAmount;  // seconds a question: a right answer earns ten points a second
  float expectedBest;
  const char* shownBest;
};

const BestCase kBestCases[] = {
    {"BestAboveTheScoreStays", 900, 1, 15, 900, "Highscore: 900"},
    {"BestBelowTheScoreIsReplaced", 20, 1, 15, 150, "Highscore: 150"},
    // A game that ends while the label still eases towards a large score: the label's value
    // is a hair below 8550, the store takes the 8550 earned.
    {"ALargeScoreIsStoredAsEarned", 0, 15, 57, 8550, "Highscore: 8550"},
};

std::string PrintBest(const ::testing::TestParamInfo<BestCase>& info) { return info.param.name; }

class ListOutOfLives : public ListGame, public ::testing::WithParamInterface<BestCase> {};

TEST_P(ListOutOfLives, ShowsTheScoreAndTheBestAndStoresAndSavesOnlyABetterScore) {
  const BestCase& c = GetParam();
  SetBank("general", TextQuestions(c.rightAnswers + 1));
  sim.prefs.SetFloat("GeneralScore", c.storedBest);
  sim.prefs.Flush();
  Load([&](Demo1Controller& ctl) {
    ctl.LivesCount = 1;
    ctl.TimerAmount = c.timerAmount;
  });
  StartGame();
  WaitUntilPressable();
  for (int i = 0; i < c.rightAnswers; ++i) AnswerAndWaitForNext(true);
  PressWrong();
  sim.StepUntil([&] { return controller->GameOver; }, 5);

  const float earned = static_cast<float>(c.rightAnswers) * c.timerAmount * 10;
  ASSERT_EQ(controller->scoreCount, earned);
  EXPECT_EQ(Text("FinalScore"), std::to_string(static_cast<int>(earned)));
  EXPECT_EQ(Text("CurHighscore"), c.shownBest);
  EXPECT_EQ(sim.prefs.GetFloat("GeneralScore", -1), c.expectedBest);
  // What a kill in this very frame would leave on disk.
  EXPECT_EQ(sim.prefs.Saved().at("GeneralScore"), PrefValue{static_cast<double>(c.expectedBest)});
}

INSTANTIATE_TEST_SUITE_P(Scores, ListOutOfLives, ::testing::ValuesIn(kBestCases), PrintBest);

class RandomOutOfLives : public RandomGame, public ::testing::WithParamInterface<BestCase> {};

TEST_P(RandomOutOfLives, ShowsTheScoreAndTheBestUnderHighscore) {
  const BestCase& c = GetParam();
  SetAllBanks(TextQuestions(c.rightAnswers + 1));
  sim.prefs.SetFloat("Highscore", c.storedBest);
  sim.prefs.Flush();
  Load(1, [&](Demo2Controller& ctl) {
    ctl.LivesCount = 1;
    ctl.TimerAmount = c.timerAmount;
  });
  StartGame();
  for (int i = 0; i < c.rightAnswers; ++i) {
    AnswerAndWaitForOffer(true);
    ContinueToNext();
  }
  AnswerAndWaitForOffer(false);
  sim.Click("@Continue");
  ASSERT_TRUE(controller->GameOver);

  const float earned = static_cast<float>(c.rightAnswers) * c.timerAmount * 10;
  ASSERT_EQ(controller->scoreCount, earned);
  EXPECT_EQ(Text("FinalScore"), std::to_string(static_cast<int>(earned)));
  EXPECT_EQ(Text("CurHighscore"), c.shownBest);
  EXPECT_EQ(sim.prefs.Saved().at("Highscore"), PrefValue{static_cast<double>(c.expectedBest)});
}

// The large score's path is the same end of the game; the two games differ in the key only.
INSTANTIATE_TEST_SUITE_P(Scores, RandomOutOfLives, ::testing::Values(kBestCases[0], kBestCases[1]), PrintBest);

// ---- Leaving between the screenshot and the after-answer step -----------------------

using LeavingList = ListGame;

TEST_F(LeavingList, AfterTheLastLifesScreenshotTheMenuStaysAndNoGameEndIsCounted) {
  SetBank("general", TextQuestions(3));
  sim.prefs.SetFloat("GeneralScore", 20);
  Load([](Demo1Controller& c) { c.LivesCount = 1; });
  StartGame();
  WaitUntilPressable();
  AnswerAndWaitForNext(true);
  PressWrong();
  const int rendersBefore = sim.renderer.canvasRenders;
  sim.Step(kSecond / 2 + 2);
  ASSERT_GT(sim.renderer.canvasRenders, rendersBefore) << "the judged question was captured";
  sim.Click("PauseButton");
  sim.Click("ForfeitButton");
  ASSERT_TRUE(Shown("MenuCanvas"));

  sim.Step(kSecond * 3);
  EXPECT_TRUE(Shown("MenuCanvas"));
  EXPECT_FALSE(Shown("GameOverCanvas"));
  EXPECT_FALSE(Shown("GameCanvas"));
  EXPECT_EQ(sim.prefs.GetFloat("GeneralScore", 0), 20) << "leaving writes no high score";
  EXPECT_EQ(controller->AdCount, 1) << "the forfeit counted, the abandoned end did not";
  EXPECT_EQ(controller->CurrentQuestion, 1) << "no next question behind the menu";

  // And the next game starts clean.
  StartGame();
  EXPECT_EQ(controller->AvailableLives, 1);
  EXPECT_EQ(controller->scoreCount, 0);
  EXPECT_FALSE(Shown("GameOverCanvas"));
}

using LeavingRandom = RandomGame;

TEST_F(LeavingRandom, AfterTheScreenshotNoOfferToContinueComesOverTheMenu) {
  SetAllBanks(TextQuestions(3));
  Load(1);
  StartGame();
  Press(AnyWrong());
  const int rendersBefore = sim.renderer.canvasRenders;
  sim.Step(kSecond / 2 + 2);
  ASSERT_GT(sim.renderer.canvasRenders, rendersBefore);
  sim.Click("PauseButton");
  sim.Click("ForfeitButton");
  sim.Step(kSecond * 3);
  EXPECT_TRUE(Shown("MenuCanvas"));
  EXPECT_FALSE(Shown("ContinueButton"));
  EXPECT_FALSE(Shown("GameCanvas"));
  EXPECT_EQ(controller->Questions.size(), 3u) << "the abandoned question was never moved on from";
}

}  // namespace
}  // namespace trivium::testing_game

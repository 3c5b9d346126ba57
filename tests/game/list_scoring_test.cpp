// Scoring, levels and correct-answer counts per category, lives and the gauge, the two
// forms of the end of a game with their texts, the high score and the interstitial pacing.
#include "list_game_fixture.h"

namespace trivium::testing_game {
namespace {

using Scoring = ListGame;

// Plays whole quiz games in a simulated host and compares the controller's fields, the texts and
// colours on screen and the stored preferences. A test fills the question bank and any stored
// values first, then loads the scene, starts the game and waits until the buttons take a press, so
// that the game begins from those values. Answers go in through the fixture's press helpers, and
// time advances as the tests step the simulation, sixty frames to a second. A right answer earns
// ten points for each second on the timer label, which is where totals such as 70, 150 and 300
// come from.
TEST_F(Scoring, ARightPressWithSevenSecondsLeftEarnsSeventyAndTheLabelCountsUpToIt) {
  SetBank("general", TextQuestions(3));
  Load();
  StartGame();
  sim.StepUntil([&] { return Text("TimerText") == "7''"; }, 20);
  PressRight();
  // The target jumps to 7 * 10 = 70 in the frame of the press; only the label takes its time to
  // get there.
  EXPECT_FLOAT_EQ(controller->scoreCount, 70);
  // Each frame closes a fifth of the gap; the label rounds up and never counts down.
  EXPECT_EQ(Text("ScoreText"), "Score: 14");
  sim.Step();
  // 14 + (70 - 14) / 5 = 25.2, which rounds up to 26.
  EXPECT_EQ(Text("ScoreText"), "Score: 26");
  int last = 26;
  for (int i = 0; i < 40; ++i) {
    sim.Step();
    // Skips the seven characters of "Score: " so that only the number is parsed.
    const int shown = std::stoi(Text("ScoreText").substr(7));
    EXPECT_GE(shown, last);
    EXPECT_LE(shown, 70);
    last = shown;
  }
  // After n frames the gap is 70 * 0.8^n. It falls below 1 at the twentieth frame, and from there
  // rounding up gives 70, so forty more frames are ample.
  EXPECT_EQ(last, 70);
}

TEST_F(Scoring, AWrongPressEarnsNothingAndMarksThePressedAndTheRightButton) {
  SetBank("general", TextQuestions(3));
  Load();
  StartGame();
  // The buttons scale in when a question opens, and one that is still growing ignores a press.
  WaitUntilPressable();
  const int wrong = AnyWrong();
  Press(wrong);
  EXPECT_FLOAT_EQ(controller->scoreCount, 0);
  auto background = [&](const std::string& name) { return E(name).Get<Picture>()->color; };
  const std::string letters = "ABCD";
  // The answer index picks the letter of the button: 2 gives LongC here and LongScC on the copy.
  EXPECT_EQ(background(std::string("Long") + letters[static_cast<std::size_t>(wrong)]), controller->FailColor);
  EXPECT_EQ(background(std::string("Long") + letters[static_cast<std::size_t>(Right())]), controller->CorrectColor);
  // The same marks on the screenshot copy, so that the capture shows them.
  EXPECT_EQ(background(std::string("LongSc") + letters[static_cast<std::size_t>(wrong)]), controller->FailColor);
  EXPECT_EQ(background(std::string("LongSc") + letters[static_cast<std::size_t>(Right())]), controller->CorrectColor);
  EXPECT_EQ(sim.device.vibrations, 1);
}

TEST_F(Scoring, TheMarksDifferByMoreThanColourOnTheScreenAndOnTheCopy) {
  SetBank("general", TextQuestions(3));
  Load();
  StartGame();
  WaitUntilPressable();
  const std::string letters = "ABCD";
  // Both letters are taken before the press and kept, because the last check looks at the old
  // right button when the next question is already open. PressWrong has to press the same button
  // that AnyWrong names here.
  const std::string wrong(1, letters[static_cast<std::size_t>(AnyWrong())]);
  const std::string right(1, letters[static_cast<std::size_t>(Right())]);
  EXPECT_FALSE(Shown("/GameCanvas/LongBarAnswers/Long" + right + "/Mark"));
  PressWrong();
  sim.Step();
  for (const std::string set : {"/GameCanvas/LongBarAnswers/Long", "/ScreenshotCanvas/LongBarAnswersSc/LongSc"}) {
    EXPECT_EQ(Text(set + wrong + "/Mark"), "\u2717");
    EXPECT_EQ(Text(set + right + "/Mark"), "\u2713");
    // ActiveSelf asks about the mark alone, so the check does not depend on whether the canvas
    // around it is showing.
    EXPECT_TRUE(E(set + right + "/Mark").ActiveSelf());
  }
  sim.Step(60);  // the next question clears the marks
  EXPECT_FALSE(E("/GameCanvas/LongBarAnswers/Long" + right + "/Mark").ActiveSelf());
}

// One run of the level rule: the progress stored before the game, the number of right answers
// given, and the level and count expected in the store afterwards.
struct LevelCase {
  const char* name;
  int storedLevel;
  int storedCount;
  int rightAnswers;
  int level;
  int count;
};

class Levels : public ListGame, public ::testing::WithParamInterface<LevelCase> {};

// The count restarts at 0 when a level is completed. At level 1 a stored 4 plus one answer makes 5
// = 5 * 1, so the level becomes 2; at level 2 a stored 9 plus one makes 10 = 5 * 2, so it becomes
// 3.
TEST_P(Levels, EachRightAnswerCountsUnderTheCategorysKeysAndLevelLTakesFiveTimesLAnswers) {
  const auto& p = GetParam();
  // One question more than is answered, so that the last right answer still has a next question to
  // wait for and the game does not end.
  SetBank("general", TextQuestions(p.rightAnswers + 1));
  sim.prefs.SetInt("GeneralLevel", p.storedLevel);
  sim.prefs.SetInt("GeneralCorrect", p.storedCount);
  Load();
  StartGame();
  WaitUntilPressable();
  // Taken once the game is running, so that saves made during start-up are not counted as progress
  // saves.
  const int savesBefore = sim.prefs.SaveCount();
  for (int i = 0; i < p.rightAnswers; ++i) AnswerAndWaitForNext(true);
  EXPECT_EQ(sim.prefs.GetInt("GeneralLevel", -1), p.level);
  EXPECT_EQ(sim.prefs.GetInt("GeneralCorrect", -1), p.count);
  EXPECT_EQ(sim.prefs.SaveCount() - savesBefore, p.rightAnswers);
  // What was saved equals what is held in memory: no progress is left waiting for a later save.
  EXPECT_EQ(sim.prefs.Saved(), sim.prefs.All());
  // Another category keeps its own progress.
  EXPECT_FALSE(sim.prefs.HasKey("ScienceLevel"));
  EXPECT_FALSE(sim.prefs.HasKey("ScienceCorrect"));
}

INSTANTIATE_TEST_SUITE_P(Cases, Levels,
                         ::testing::Values(LevelCase{"FirstAnswerOfANewCategory", 1, 0, 1, 1, 1},
                                           LevelCase{"FifthAnswerAtLevelOne", 1, 4, 1, 2, 0},
                                           LevelCase{"OneMoreAfterTheLevelUp", 1, 4, 2, 2, 1},
                                           LevelCase{"TenthAtLevelTwo", 2, 9, 1, 3, 0}),
                         [](const auto& instance) { return std::string(instance.param.name); });

// With 3 of the 10 answers that level 2 needs, a wrong answer neither lowers the count nor sets it
// back to 0.
TEST_F(Scoring, WrongAnswersLeaveTheLevelAndTheCountAlone) {
  SetBank("general", TextQuestions(3));
  sim.prefs.SetInt("GeneralLevel", 2);
  sim.prefs.SetInt("GeneralCorrect", 3);
  Load();
  StartGame();
  WaitUntilPressable();
  AnswerAndWaitForNext(false);
  EXPECT_EQ(controller->CurrentLevel, 2);
  EXPECT_EQ(controller->CorrectlyAnswered, 3);
  EXPECT_EQ(sim.prefs.GetInt("GeneralLevel", -1), 2);
}

TEST_F(Scoring, TheGaugeEmptiesInEqualPartsOnePerLife) {
  SetBank("general", TextQuestions(5));
  // Three lives make each one a third of the gauge, and five questions make sure the lives run out
  // first.
  Load([](Demo1Controller& c) { c.LivesCount = 3; });
  StartGame();
  WaitUntilPressable();
  // A reference to the picture's own field, so each check below reads the current fill without
  // looking it up again.
  auto& fill = E("LifeFill").Get<Picture>()->fillAmount;
  EXPECT_FLOAT_EQ(fill, 1);
  EXPECT_EQ(Text("LivesText"), "3");
  AnswerAndWaitForNext(false);
  EXPECT_FLOAT_EQ(fill, 2.0f / 3);
  EXPECT_EQ(Text("LivesText"), "2");
  AnswerAndWaitForNext(false);
  EXPECT_FLOAT_EQ(fill, 1.0f / 3);
  EXPECT_EQ(Text("LivesText"), "1");
  // Only a press this time: with the last life gone there is no next question to wait for.
  PressWrong();
  EXPECT_FLOAT_EQ(fill, 0);
  EXPECT_EQ(Text("LivesText"), "0");
  EXPECT_FALSE(controller->GameOver);
  // The gauge and the text reach zero at once, but the game stays open for 59 more frames so that
  // the marks can be seen.
  sim.Step(59);
  EXPECT_FALSE(controller->GameOver);
  sim.Step(1);  // one second later the game ends, out of lives
  EXPECT_TRUE(controller->GameOver);
  EXPECT_TRUE(Shown("GameOverCanvas"));
  EXPECT_FALSE(Shown("GameCanvas"));
}

TEST_F(Scoring, OutOfLivesShowsTheScoreAndStoresANewBestUnderTheCategorysKeyOnly) {
  SetBank("general", TextQuestions(5));
  sim.prefs.SetFloat("GeneralScore", 20);
  // With a single life, one wrong press ends the game while questions remain, which selects the
  // out-of-lives form with the plain score.
  Load([](Demo1Controller& c) { c.LivesCount = 1; });
  StartGame();
  WaitUntilPressable();
  AnswerAndWaitForNext(true);  // 15 seconds left: 150
  PressWrong();
  sim.StepUntil([&] { return controller->GameOver; }, 5);
  EXPECT_EQ(Text("FinalScore"), "150");
  EXPECT_EQ(Text("CurHighscore"), "Highscore: 150");
  EXPECT_EQ(Text("CurCategoryText"), "General Knowledge");
  // 150 beats the stored 20 and replaces it.
  EXPECT_EQ(sim.prefs.GetFloat("GeneralScore", 0), 150);
  EXPECT_FALSE(sim.prefs.HasKey("ScienceScore"));
}

// Two answers at 15 seconds make 2 * 150 = 300, below the stored 900. Running out of questions
// puts "Genius!" in the score's place, so the score moves into the high score text.
TEST_F(Scoring, AllQuestionsAnsweredBelowTheBestShowsGeniusAndLeavesTheBestAlone) {
  SetBank("general", TextQuestions(2));
  sim.prefs.SetFloat("GeneralScore", 900);
  Load();
  StartGame();
  WaitUntilPressable();
  AnswerAndWaitForNext(true);
  PressRight();
  sim.StepUntil([&] { return controller->GameOver; }, 5);
  EXPECT_EQ(Text("FinalScore"), "Genius!");
  EXPECT_EQ(Text("CurHighscore"), "\nScore: 300\nHighscore: 900");
  EXPECT_EQ(sim.prefs.GetFloat("GeneralScore", 0), 900);
  EXPECT_TRUE(Shown("GameOverCanvas"));
}

// No best is stored beforehand, so the first score of 150 becomes the best and both lines show the
// same number.
TEST_F(Scoring, AllQuestionsAnsweredAboveTheBestShowsTheNewBest) {
  SetBank("general", TextQuestions(1));
  Load();
  StartGame();
  WaitUntilPressable();
  PressRight();
  sim.StepUntil([&] { return controller->GameOver; }, 5);
  EXPECT_EQ(Text("CurHighscore"), "\nScore: 150\nHighscore: 150");
  EXPECT_EQ(sim.prefs.GetFloat("GeneralScore", 0), 150);
}

// AdCount counts down at each end of a game and returns to 2 when it runs out. Here it goes 2, 1
// after the first game, back to 2 at the forfeit, and 1 again after the third game.
TEST_F(Scoring, TheInterstitialComesAtEverySecondEndOfAGameAndAForfeitCounts) {
  SetBank("general", TextQuestions(1));
  Load();
  EXPECT_EQ(controller->AdCount, 2);
  StartGame();
  WaitUntilPressable();
  PressRight();
  sim.StepUntil([&] { return controller->GameOver; }, 5);
  EXPECT_EQ(controller->AdCount, 1);

  sim.Click("RestartButton");
  WaitForOpenQuestion();
  sim.Click("PauseButton");
  sim.Click("ForfeitButton");
  EXPECT_EQ(controller->AdCount, 2);  // its turn: shown (or lost) and started over
  EXPECT_TRUE(Shown("MenuCanvas"));

  StartGame();
  WaitUntilPressable();
  // A wrong answer to the only question ends the game too, although lives remain.
  PressWrong();
  sim.StepUntil([&] { return controller->GameOver; }, 5);
  EXPECT_EQ(controller->AdCount, 1);
}

}  // namespace
}  // namespace trivium::testing_game

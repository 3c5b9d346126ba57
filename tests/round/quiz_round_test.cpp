// Whole games played on a QuizRound alone: no scene, no host, no frame loop; only a
// preference store in memory and a seeded random source, as another mode of play or a
// server would hold them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/services/prefs.h"
#include "core/services/random.h"
#include "quiz/quiz_round.h"

namespace trivium {
namespace {

// A question whose right choice is "right N" among three wrong ones (two when `choices` is 2).
Velmora Question(int n, int choices = 4) {
  Velmora q;
  q.Question = "question " + std::to_string(n);
  q.Answer.push_back({"right " + std::to_string(n), true});
  for (int k = 1; k < choices; ++k) q.Answer.push_back({"wrong " + std::to_string(n) + "." + std::to_string(k), false});
  return q;
}

std::vector<Velmora> Bank(int count) {
  std::vector<Velmora> bank;
  for (int i = 0; i < count; ++i) bank.push_back(Question(i));
  return bank;
}

// The button that shows the question's right choice, found from the texts on the buttons.
int ButtonShowingTheRightChoice(const QuizRound& round) {
  for (std::size_t k = 0; k < round.AnswersAvailable.size(); ++k) {
    if (round.AnswersAvailable[k].Choices.value_or("").rfind("right", 0) == 0) return static_cast<int>(k);
  }
  return -1;
}

int AWrongButton(const QuizRound& round) { return ButtonShowingTheRightChoice(round) == 0 ? 1 : 0; }

class Round : public ::testing::Test {
 protected:
  // The question on screen is dealt and opened, as the game does once its buttons are in.
  void OpenNext() {
    round.Deal(random);
    round.ResetCountdown();
    round.Open();
    ASSERT_EQ(round.CorrectAnswer, ButtonShowingTheRightChoice(round));
    ASSERT_TRUE(round.CanJudge());
  }
  // Lets `seconds` of the countdown pass; returns how often the ticking warning started.
  int Pass(int seconds) {
    int warnings = 0;
    for (int s = 0; s < seconds; ++s) warnings += round.CountSecond() ? 1 : 0;
    return warnings;
  }
  float StoredFloat(const std::string& key) const { return prefs.GetFloat(key, -1); }

  QuizRound round;
  MemoryPreferenceStore prefs;
  SeededRandom random{7};
};

TEST_F(Round, AListGameWalksTheBankScoresTheSecondsLeftAndStoresLevelCountAndHighScore) {
  round.TimerAmount = 10;
  round.LivesCount = 3;
  round.LevelPref = "ScienceLevel";
  round.AnswerPref = "ScienceCorrect";
  round.hScorePref = "ScienceScore";
  round.RandomOrder = false;
  round.Questions = Bank(4);
  prefs.SetInt("ScienceCorrect", 4);  // one right answer short of level 2
  prefs.SetFloat("ScienceScore", 50);
  round.ReadProgress(prefs);
  EXPECT_EQ(round.CurrentLevel, 1);
  EXPECT_EQ(round.CorrectlyAnswered, 4);

  round.Begin(prefs, random);
  round.EnterScreen(Screen::Question);
  EXPECT_EQ(round.AvailableLives, 3);
  EXPECT_FLOAT_EQ(round.highscore, 50);

  // Question 0: right with 7 seconds on the label, which completes level 1.
  OpenNext();
  EXPECT_EQ(*round.OnScreen()->Question, "question 0");
  EXPECT_EQ(Pass(3), 0);
  const int savesBefore = prefs.SaveCount();
  const Judgement& first = round.JudgePress(ButtonShowingTheRightChoice(round), prefs);
  EXPECT_EQ(first.kind, JudgementKind::Right);
  EXPECT_FLOAT_EQ(first.points, 70);
  EXPECT_EQ(first.rightAnswer, "right 0");
  EXPECT_FALSE(round.CanJudge()) << "a judged question takes no second press";
  EXPECT_EQ(prefs.GetInt("ScienceLevel", -1), 2);
  EXPECT_EQ(prefs.GetInt("ScienceCorrect", -1), 0);
  EXPECT_EQ(prefs.SaveCount(), savesBefore + 1);
  EXPECT_EQ(round.MoveOn(), RoundStep::NextQuestion);

  // Question 1: the countdown runs out; the warning starts once, at 5''.
  OpenNext();
  EXPECT_EQ(*round.OnScreen()->Question, "question 1");
  EXPECT_EQ(Pass(4), 0);
  EXPECT_FALSE(round.TimeIsUp());
  EXPECT_EQ(Pass(6), 1);
  EXPECT_TRUE(round.TimeIsUp());
  const Judgement& late = round.JudgeTimeOut(prefs);
  EXPECT_EQ(late.kind, JudgementKind::TimeOut);
  EXPECT_EQ(late.button, -1);
  EXPECT_EQ(round.AvailableLives, 2);
  EXPECT_FLOAT_EQ(round.LifeFraction(), 2.0f / 3.0f);
  EXPECT_EQ(round.MoveOn(), RoundStep::NextQuestion);

  // Question 2: a wrong press takes a life and scores nothing; the count stays.
  OpenNext();
  EXPECT_FALSE(round.JudgePress(AWrongButton(round), prefs).points > 0);
  EXPECT_EQ(round.AvailableLives, 1);
  EXPECT_EQ(prefs.GetInt("ScienceCorrect", -1), 0);
  EXPECT_EQ(round.MoveOn(), RoundStep::NextQuestion);

  // Question 3, the last: right at once, the full ten seconds.
  OpenNext();
  EXPECT_FLOAT_EQ(round.JudgePress(ButtonShowingTheRightChoice(round), prefs).points, 100);
  EXPECT_EQ(prefs.GetInt("ScienceCorrect", -1), 1);
  EXPECT_EQ(round.MoveOn(), RoundStep::AllAnswered);

  EXPECT_FLOAT_EQ(round.Finish(prefs), 170);
  EXPECT_TRUE(round.GameOver);
  EXPECT_EQ(round.CurrentScreen(), Screen::GameOverPanel);
  EXPECT_FLOAT_EQ(StoredFloat("ScienceScore"), 170);
  EXPECT_EQ(round.tally.rights, 2);
  EXPECT_EQ(round.tally.judged, 4);
  EXPECT_EQ(round.tally.bestStreak, 1);
}

TEST_F(Round, ARandomGamePlaysTheFrontQuestionCountsTheCategoryAndSharesOneLevel) {
  round.TimerAmount = 15;
  round.LivesCount = 2;
  round.order = QuestionOrder::TakeFromFront;
  round.LevelPref = "Level";
  round.AnswerPref = "CorrectAnswers";
  round.hScorePref = "Highscore";
  round.readsProgressAtEachRightAnswer = true;
  round.categoryStats = CategoryStatKeys{"HistoryAsked", "HistoryRight", "HistoryPerformance"};
  round.RandomOrder = true;
  round.Questions = Bank(3);
  prefs.SetFloat("Highscore", 1000);

  round.Begin(prefs, random);
  round.EnterScreen(Screen::Question);
  ASSERT_EQ(round.Questions.size(), 3u);

  // Another screen (the profile) moved the shared count on while the game ran: the right
  // answer counts from the stored value, not from what the game began with.
  OpenNext();
  const std::string firstShown = *round.OnScreen()->Question;
  prefs.SetInt("CorrectAnswers", 2);
  Pass(5);
  EXPECT_FLOAT_EQ(round.JudgePress(ButtonShowingTheRightChoice(round), prefs).points, 100);
  EXPECT_EQ(prefs.GetInt("CorrectAnswers", -1), 3);
  EXPECT_FLOAT_EQ(StoredFloat("HistoryAsked"), 1);
  EXPECT_FLOAT_EQ(StoredFloat("HistoryRight"), 1);
  EXPECT_FLOAT_EQ(StoredFloat("HistoryPerformance"), 100);
  EXPECT_EQ(round.MoveOn(), RoundStep::NextQuestion);
  ASSERT_EQ(round.Questions.size(), 2u) << "the played question leaves the list";
  EXPECT_NE(*round.OnScreen()->Question, firstShown);

  OpenNext();
  Pass(15);
  round.JudgeTimeOut(prefs);
  EXPECT_FLOAT_EQ(StoredFloat("HistoryAsked"), 2);
  EXPECT_FLOAT_EQ(StoredFloat("HistoryRight"), 1);
  EXPECT_FLOAT_EQ(StoredFloat("HistoryPerformance"), 50);
  EXPECT_EQ(round.MoveOn(), RoundStep::NextQuestion);

  OpenNext();
  round.JudgePress(AWrongButton(round), prefs);
  EXPECT_EQ(round.AvailableLives, 0);
  EXPECT_EQ(round.MoveOn(), RoundStep::OutOfLives);
  EXPECT_EQ(round.Questions.size(), 1u) << "a game out of lives removes nothing";

  // Below the stored best: the key keeps it.
  EXPECT_FLOAT_EQ(round.Finish(prefs), 1000);
  EXPECT_FLOAT_EQ(StoredFloat("Highscore"), 1000);
}

TEST_F(Round, TheQuestionOrderDecidesWhatSkippingAndMovingOnLeave) {
  struct Case {
    QuestionOrder order;
    int questions;
    int skips;  // picture retries giving up the question on screen
    bool leftToShow;
    RoundStep thenMoveOn;
  };
  const Case cases[] = {
      {QuestionOrder::Walk, 3, 1, true, RoundStep::NextQuestion},
      {QuestionOrder::Walk, 3, 3, false, RoundStep::AllAnswered},
      {QuestionOrder::TakeFromFront, 3, 1, true, RoundStep::NextQuestion},
      {QuestionOrder::TakeFromFront, 2, 2, false, RoundStep::AllAnswered},
      {QuestionOrder::TakeFromFront, 1, 1, false, RoundStep::AllAnswered},
  };
  for (const Case& c : cases) {
    QuizRound r;
    r.order = c.order;
    r.Questions = Bank(c.questions);
    r.Begin(prefs, random);
    bool left = true;
    for (int i = 0; i < c.skips; ++i) left = r.SkipQuestion();
    EXPECT_EQ(left, c.leftToShow) << c.questions << " questions, " << c.skips << " skips";
    EXPECT_EQ(r.OnScreen() != nullptr, c.leftToShow);
    EXPECT_EQ(r.MoveOn(), c.thenMoveOn) << c.questions << " questions, " << c.skips << " skips";
  }
}

TEST_F(Round, AQuestionWithoutARightChoiceJudgesEveryPressWrongAndTwoRightOnesTakeTheFirstShown) {
  Velmora none = Question(0, 2);
  for (auto& a : none.Answer) a.Correct = false;
  round.LivesCount = 2;
  round.Questions = {none};
  round.Begin(prefs, random);
  round.EnterScreen(Screen::Question);
  round.Deal(random);
  round.Open();
  EXPECT_EQ(round.CorrectAnswer, -1);
  EXPECT_EQ(round.JudgePress(0, prefs).kind, JudgementKind::Wrong);
  EXPECT_EQ(round.AvailableLives, 1);

  Velmora both = Question(1, 4);
  both.Answer[2].Correct = true;
  round.Questions = {both};
  round.Begin(prefs, random);
  round.Deal(random);
  round.Open();
  int firstRight = -1;
  for (std::size_t k = 0; k < 4 && firstRight < 0; ++k) {
    if (round.AnswersAvailable[k].Correct) firstRight = static_cast<int>(k);
  }
  EXPECT_EQ(round.CorrectAnswer, firstRight);
}

TEST_F(Round, ANewGameResetsScoreAndLivesAndShufflesOnlyWhenAskedAndNotTwice) {
  round.Questions = Bank(20);
  round.RandomOrder = false;
  round.scoreCount = 300;
  round.score = 290;
  round.AvailableLives = 1;
  round.Begin(prefs, random);
  EXPECT_EQ(round.scoreCount, 0);
  EXPECT_EQ(round.score, 0);
  EXPECT_EQ(round.AvailableLives, round.LivesCount);
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(*round.Questions[static_cast<std::size_t>(i)].Question, "question " + std::to_string(i));

  round.RandomOrder = true;
  round.questionsDealt = true;  // shuffled off the frame for this game already
  round.Begin(prefs, random);
  EXPECT_EQ(*round.Questions.front().Question, "question 0");
  EXPECT_FALSE(round.questionsDealt);
  round.Begin(prefs, random);
  int moved = 0;
  for (int i = 0; i < 20; ++i)
    moved += *round.Questions[static_cast<std::size_t>(i)].Question != "question " + std::to_string(i);
  EXPECT_GT(moved, 10) << "a shuffled bank of 20 keeps nearly no question in place";
}

TEST_F(Round, TheShownScoreEasesUpToTheEarnedOneAndStopsWhenTheGameIsOver) {
  round.EnterScreen(Screen::Question);
  round.scoreCount = 70;
  EXPECT_TRUE(round.EaseScore());
  EXPECT_FLOAT_EQ(round.score, 14);
  int frames = 1;
  while (round.EaseScore()) ASSERT_LT(++frames, 200);
  EXPECT_EQ(round.score, 70) << "the last step lands on the earned score exactly";

  round.scoreCount = 140;
  round.EnterScreen(Screen::GameOverPanel);
  EXPECT_FALSE(round.EaseScore());
  EXPECT_EQ(round.score, 70);
}

// A bank of easy, medium, hard and unrated questions, named by their difficulty and number.
std::vector<Velmora> RatedBank() {
  const char* ratings[] = {"easy", "hard", "medium", "", "easy", "hard", "medium", "easy"};
  std::vector<Velmora> bank;
  for (int i = 0; i < 8; ++i) {
    Velmora q = Question(i);
    if (*ratings[i]) q.Extras.Difficulty = ratings[i];
    q.Question = std::string(*ratings[i] ? ratings[i] : "unrated") + " " + std::to_string(i);
    bank.push_back(q);
  }
  return bank;
}

std::vector<std::string> Texts(const std::vector<Velmora>& questions) {
  std::vector<std::string> texts;
  for (const Velmora& q : questions) texts.push_back(q.Question.value_or(""));
  return texts;
}

TEST(OrderForLevel, HarderQuestionsComeFirstAsThePlayerRisesAndTheDealStandsWithinEachGroup) {
  struct Case {
    int level;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {1, {"easy 0", "hard 1", "medium 2", "unrated 3", "easy 4", "hard 5", "medium 6", "easy 7"}},
      {2, {"easy 0", "hard 1", "medium 2", "unrated 3", "easy 4", "hard 5", "medium 6", "easy 7"}},
      {3, {"hard 1", "medium 2", "unrated 3", "hard 5", "medium 6", "easy 0", "easy 4", "easy 7"}},
      {5, {"hard 1", "medium 2", "unrated 3", "hard 5", "medium 6", "easy 0", "easy 4", "easy 7"}},
      {6, {"hard 1", "hard 5", "medium 2", "unrated 3", "medium 6", "easy 0", "easy 4", "easy 7"}},
      {40, {"hard 1", "hard 5", "medium 2", "unrated 3", "medium 6", "easy 0", "easy 4", "easy 7"}},
  };
  for (const Case& c : cases) {
    std::vector<Velmora> questions = RatedBank();
    OrderForLevel(questions, c.level);
    EXPECT_EQ(Texts(questions), c.order) << "level " << c.level;
  }
}

TEST_F(Round, AHighLevelDealsTheSameQuestionsHardestFirstAndAFileOrderBankStaysInFileOrder) {
  round.LevelPref = "ScienceLevel";
  prefs.SetInt("ScienceLevel", 7);
  round.RandomOrder = false;
  round.Questions = RatedBank();
  round.Begin(prefs, random);
  EXPECT_EQ(Texts(round.Questions), Texts(RatedBank())) << "shuffling off plays the file's order";

  // Shuffled, the level moves the questions but draws nothing: the same seed deals the same
  // set, and the answers that follow are shuffled by the same draws as at level 1.
  QuizRound low = round, high = round;
  low.RandomOrder = high.RandomOrder = true;
  low.Questions = high.Questions = RatedBank();
  SeededRandom lowRandom{3}, highRandom{3};
  MemoryPreferenceStore lowPrefs;
  low.Begin(lowPrefs, lowRandom);
  high.Begin(prefs, highRandom);
  std::vector<std::string> lowSet = Texts(low.Questions), highSet = Texts(high.Questions);
  EXPECT_NE(lowSet, highSet);
  EXPECT_EQ(highSet.front().rfind("hard", 0), 0u) << highSet.front();
  EXPECT_EQ(highSet.back().rfind("easy", 0), 0u) << highSet.back();
  std::sort(lowSet.begin(), lowSet.end());
  std::sort(highSet.begin(), highSet.end());
  EXPECT_EQ(lowSet, highSet);
  EXPECT_EQ(lowRandom.Range(0, 1000), highRandom.Range(0, 1000));
}

}  // namespace
}  // namespace trivium

// The random game hides its answer sets while it offers to go on; the result card fills the
// middle from the frame of that offer until the player continues.
#include "demo2_fixture.h"

namespace trivium::testing_game {
namespace {

// Each test begins with the first question open and pressable, so it can press an answer straight
// away.
class ResultCardFlow : public RandomGame {
 protected:
  void SetUp() override {
    SetAllBanks(TextQuestions(6));
    Load();
    StartGame();
  }
};

TEST_F(ResultCardFlow, ARightAnswerShowsItsAnswerAndPointsFromTheOfferUntilContinue) {
  // Points are ten for each second left, so 12 seconds would give "+120 points". Both this and the
  // answer text are read before the press, while the question is still open and its clock has not
  // moved on.
  const float earned = controller->TimeLeft * 10;
  const std::string answer = *controller->AnswersAvailable[static_cast<std::size_t>(Right())].Choices;
  Press(Right());
  sim.StepUntil([&] { return Shown("ContinueButton"); }, 5);
  EXPECT_FALSE(Shown("LongBarAnswers"));
  ASSERT_TRUE(Shown("ResultCard"));  // in the very frame of the offer
  EXPECT_EQ(Text("ResultTitle"), "Right!");
  EXPECT_EQ(Text("ResultAnswer"), "The answer: " + answer);
  EXPECT_EQ(Text("ResultPoints"), "+" + std::to_string(static_cast<int>(earned)) + " points");
  sim.Click("@ReviewQuestion");
  EXPECT_TRUE(Shown("ResultCard"));  // under the review panel
  sim.Click("CloseReviewButton");
  sim.Click("@Continue");
  EXPECT_FALSE(Shown("ResultCard"));
}

TEST_F(ResultCardFlow, AWrongAnswerAndATimeOutSayWhatHappened) {
  Press(AnyWrong());
  WaitForOffer();
  EXPECT_EQ(Text("ResultTitle"), "Not quite");
  EXPECT_EQ(Text("ResultPoints"), "No points, one life lost");
  ContinueToNext();
  EXPECT_FALSE(Shown("ResultCard"));
  // The limit of 20 seconds has to cover the 15 of the timer and the second between the time-out
  // and the offer.
  sim.StepUntil([&] { return Shown("ContinueButton"); }, 20);  // runs out of time
  EXPECT_TRUE(Shown("ResultCard"));
  EXPECT_EQ(Text("ResultTitle"), "Time's up!");
  EXPECT_FALSE(Shown("TimeUpBanner"));  // the card has taken its place
}

class ExplainedResultCard : public RandomGame {
 protected:
  void SetUp() override {
    std::vector<QuestionSpec> bank = TextQuestions(6);
    // Each explanation contains its own question's text, so the test can tell that the card shows
    // the one belonging to the question asked, whatever the order.
    for (QuestionSpec& q : bank) q.explanation = "Why " + q.text + " is right.";
    SetAllBanks(bank);
    Load();
    StartGame();
  }
};

TEST_F(ExplainedResultCard, ATextQuestionsExplanationShowsOnTheCardWhichGrowsByItsLine) {
  const std::string question = Text("QuestionDisplay");
  Press(Right());
  WaitForOffer();
  ASSERT_TRUE(Shown("ResultCard"));
  EXPECT_TRUE(Shown("ResultExplanation"));
  EXPECT_EQ(Text("ResultExplanation"), "Why " + question + " is right.");
  const ScreenRect card = E("ResultCard").WorldRect();
  const ScreenRect line = E("ResultExplanation").WorldRect();
  // The explanation line adds 152 to the card's usual 480, giving 632. Since y grows downwards,
  // the two checks below keep the line within the card's bottom edge and that edge above the
  // button.
  EXPECT_FLOAT_EQ(card.h, 480 + 152);
  EXPECT_LE(line.y + line.h, card.y + card.h) << "inside the card";
  EXPECT_LT(card.y + card.h, E("ContinueButton").WorldRect().y) << "above the continue button";
}

TEST_F(ResultCardFlow, AQuestionWithoutAnExplanationKeepsTheCardAtItsOwnSize) {
  Press(Right());
  WaitForOffer();
  ASSERT_TRUE(Shown("ResultCard"));
  EXPECT_FALSE(Shown("ResultExplanation"));
  EXPECT_FLOAT_EQ(E("ResultCard").WorldRect().h, 480);
}

TEST_F(ResultCardFlow, TheRandomGameHasNoQuestionCount) {
  // The counter must be absent from the scene altogether, not merely hidden, so the element is
  // looked up directly.
  EXPECT_EQ(sim.CurrentScene().Find("QuestionCounter"), nullptr);
  EXPECT_TRUE(Shown("LevelFill"));
}

}  // namespace
}  // namespace trivium::testing_game

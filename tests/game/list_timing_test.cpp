// The timing rules of one question, to the frame: the countdown and its ticking warning,
// the time-out, the screenshot half a second after the judgement, the after-answer step
// half a second later, and a pause freezing all of them.
#include "core/services/files.h"
#include "list_game_fixture.h"

namespace trivium::testing_game {
namespace {

class QuestionTiming : public ListGame {
 protected:
  void SetUp() override {
    SetBank("general", TextQuestions(4));
    Load();
    StartGame();
    open = sim.Frame();
  }

  int PlayedAt(const std::string& clip) const {
    for (const auto& p : sim.audio.Played()) {
      if (p.clip == clip) return static_cast<int>(p.frame - open);
    }
    return -1;
  }

  std::uint64_t open = 0;  // the frame in which the countdown started
};

TEST_F(QuestionTiming, TheLabelShowsTheWholeTimeWhenTheQuestionOpensAndFallsOncePerSecond) {
  EXPECT_EQ(Text("TimerText"), "15''");
  sim.Step(kSecond - 1);
  EXPECT_EQ(Text("TimerText"), "15''");
  sim.Step(1);
  EXPECT_EQ(Text("TimerText"), "14''");
  sim.Step(kSecond * 3);
  EXPECT_EQ(Text("TimerText"), "11''");
}

TEST_F(QuestionTiming, TheTickingStartsOnceInTheFrameTheLabelReachesFive) {
  sim.Step(kSecond * 10 - 1);
  EXPECT_EQ(Text("TimerText"), "6''");
  EXPECT_EQ(PlayedAt("sounds/ticking"), -1);
  sim.Step(1);
  EXPECT_EQ(Text("TimerText"), "5''");
  EXPECT_EQ(PlayedAt("sounds/ticking"), kSecond * 10);
  EXPECT_TRUE(controller->ticking);
  sim.Step(kSecond * 4);
  int tickings = 0;
  for (const auto& p : sim.audio.Played()) tickings += p.clip == "sounds/ticking";
  EXPECT_EQ(tickings, 1);
}

TEST_F(QuestionTiming, TheTimeOutComesInTheFrameTheLabelReachesZeroAndTakesALife) {
  sim.Step(kSecond * 15 - 1);
  EXPECT_EQ(Text("TimerText"), "1''");
  EXPECT_FALSE(controller->Answered);
  EXPECT_EQ(controller->AvailableLives, 5);

  sim.Step(1);
  EXPECT_EQ(Text("TimerText"), "0''");
  EXPECT_TRUE(controller->Answered);
  EXPECT_EQ(controller->AvailableLives, 4);
  EXPECT_EQ(Text("LivesText"), "4");
  EXPECT_FLOAT_EQ(E("LifeFill").Get<Picture>()->fillAmount, 0.8f);
  EXPECT_EQ(PlayedAt("sounds/fail"), kSecond * 15);
  EXPECT_EQ(sim.device.vibrations, 1);
  EXPECT_FALSE(controller->ticking);
  // The right answer is marked and neither set takes a press any more.
  Label* right = (*std::array{&controller->AnswerA, &controller->AnswerB, &controller->AnswerC,
                              &controller->AnswerD}[static_cast<std::size_t>(Right())])[0];
  EXPECT_EQ(right->GetElement().Parent()->Get<Picture>()->color, controller->CorrectColor);
  EXPECT_FALSE(E("LongBarAnswers").Get<FadeGroup>()->interactable);
  EXPECT_FALSE(E("ShortBarAnswers").Get<FadeGroup>()->interactable);
}

TEST_F(QuestionTiming, TheScreenshotComesHalfASecondAndTheNextQuestionOneSecondAfterAPress) {
  sim.Step(kSecond * 2);
  PressRight();
  sim.Step(29);
  EXPECT_EQ(sim.renderer.canvasRenders, 0);
  EXPECT_TRUE(Shown("TimerText"));

  sim.Step(1);  // 0.5 s after the press
  EXPECT_EQ(sim.renderer.canvasRenders, 1);
  EXPECT_FALSE(Shown("TimerText"));
  const std::string file = controller->ScreenshotPath("Screenshot");
  EXPECT_EQ(file, sim.files->TemporaryCachePath() + "/Screenshots/Screenshot.png");

  sim.Step(29);
  EXPECT_EQ(controller->CurrentQuestion, 0);
  EXPECT_TRUE(controller->ImageBytes.empty());

  sim.Step(1);  // 1 s after the press: Continue1
  EXPECT_EQ(controller->CurrentQuestion, 1);
  EXPECT_TRUE(Shown("TimerText"));
  EXPECT_EQ(Text("TimerText"), "15''");
  EXPECT_TRUE(sim.files->Exists(file));
  EXPECT_EQ(controller->ImageBytes, sim.files->ReadAllBytes(file).Value());
  for (Label* label : controller->AnswervA) {
    EXPECT_EQ(label->GetElement().Parent()->Get<Picture>()->color, Color::White());
  }
}

TEST_F(QuestionTiming, AButtonStillScalingInTakesNoPressAndNeitherDoesAKey) {
  // The last button starts growing in the frame the countdown starts.
  Element& d = E("LongD");
  ASSERT_EQ(d.scale.x, 0.0f);
  Press(3);
  EXPECT_FALSE(controller->Answered);
  sim.Step(20);
  sim.PressKey(Key::Num4);
  EXPECT_TRUE(controller->Answered);
}

TEST_F(QuestionTiming, TheScreenshotAndTheNextQuestionFollowTheTimeOutLikeAPress) {
  sim.Step(kSecond * 15);
  ASSERT_TRUE(controller->Answered);
  sim.Step(29);
  EXPECT_EQ(sim.renderer.canvasRenders, 0);
  sim.Step(1);
  EXPECT_EQ(sim.renderer.canvasRenders, 1);
  sim.Step(30);
  EXPECT_EQ(controller->CurrentQuestion, 1);
}

TEST_F(QuestionTiming, APauseFreezesTheCountdown) {
  sim.Step(29);
  sim.PressKey(Key::Back);  // frame open+30: paused from the next frame on
  ASSERT_TRUE(controller->Paused);
  EXPECT_EQ(sim.clock.TimeScale(), 0.0f);
  EXPECT_TRUE(Shown("PauseCanvas"));
  sim.Step(kSecond * 20);
  EXPECT_EQ(Text("TimerText"), "15''");
  EXPECT_FALSE(controller->Answered);

  sim.PressKey(Key::Back);  // resumes; this frame still ran at time scale 0
  EXPECT_FALSE(controller->Paused);
  EXPECT_FALSE(Shown("PauseCanvas"));
  sim.Step(29);
  EXPECT_EQ(Text("TimerText"), "15''");
  sim.Step(1);
  EXPECT_EQ(Text("TimerText"), "14''");
}

TEST_F(QuestionTiming, APauseAfterThePressDelaysTheScreenshotAndTheNextQuestionByItsLength) {
  sim.Step(kSecond);
  PressRight();
  sim.Step(9);
  sim.PressKey(Key::Back);  // ten frames of game time after the press
  ASSERT_TRUE(controller->Paused);
  sim.Step(kSecond * 5);
  EXPECT_EQ(sim.renderer.canvasRenders, 0);

  sim.PressKey(Key::Back);
  sim.Step(19);
  EXPECT_EQ(sim.renderer.canvasRenders, 0);
  sim.Step(1);  // thirty frames of game time after the press
  EXPECT_EQ(sim.renderer.canvasRenders, 1);
  sim.Step(29);
  EXPECT_EQ(controller->CurrentQuestion, 0);
  sim.Step(1);
  EXPECT_EQ(controller->CurrentQuestion, 1);
}

TEST_F(QuestionTiming, TheNextQuestionsButtonsScaleInAQuarterSecondEachATenthApart) {
  sim.Step(kSecond);
  PressRight();
  sim.Step(kSecond - 1);  // Continue1 runs in the next frame and starts the next question
  sim.Step(1);
  Element& a = E("LongA");
  Element& d = E("LongD");
  EXPECT_LT(a.scale.x, 1.0f);
  EXPECT_EQ(d.scale.x, 0.0f);
  sim.Step(15);  // 0.25 s
  EXPECT_EQ(a.scale.x, 1.0f);
  EXPECT_LT(d.scale.x, 1.0f);
  EXPECT_TRUE(controller->Answered);  // the set appears before it takes presses
  sim.Step(3);                        // D started 0.3 s after A
  EXPECT_FALSE(controller->Answered);
  sim.Step(15);
  EXPECT_EQ(d.scale.x, 1.0f);
}

}  // namespace
}  // namespace trivium::testing_game

// A game put away (the window minimised, hidden or left; the page hidden) is paused as the
// pause button pauses it, so a player who comes back finds the same question, the same
// seconds and the same lives, and the pause panel to resume from. Away from a question,
// putting the game away changes nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/services/input.h"
#include "game/demo2_fixture.h"
#include "game/list_game_fixture.h"

namespace trivium {
namespace {

using testing_game::kSecond;

// Queues one frame of input with the flag set and steps it, so whatever the game does about it has
// been done on return. The tests then step on without the flag, so a game that stays still does so
// because it is paused, not because the signal is repeated.
void PutAway(sim::SimHost& sim) {
  FrameInput away;
  away.putAway = true;
  sim.Queue(away);
  sim.Step();
}

class ListGameAway : public testing_game::ListGame {};

TEST_F(ListGameAway, AQuestionPutAwayForTwentySecondsIsFoundAsItWasAndResumesFromThePausePanel) {
  SetBank("general", testing_game::TextQuestions(5));
  Load();
  StartGame();
  WaitUntilPressable();
  sim.StepSeconds(3);
  // Read three seconds after the question became pressable, so a question begun afresh on return
  // would not match it.
  const float timeLeft = controller->TimeLeft;
  const int lives = controller->AvailableLives;
  const std::string question = Text("QuestionDisplay");

  PutAway(sim);
  EXPECT_TRUE(controller->Paused);
  EXPECT_TRUE(Shown("PauseCanvas"));
  EXPECT_EQ(sim.clock.TimeScale(), 0);

  // Twenty seconds is longer than a question's fifteen-second countdown: without the pause the
  // question would have timed out by now.
  sim.StepSeconds(20);
  EXPECT_EQ(controller->TimeLeft, timeLeft);
  EXPECT_EQ(controller->AvailableLives, lives);
  EXPECT_EQ(Text("QuestionDisplay"), question);
  EXPECT_TRUE(Shown("PauseCanvas"));

  PutAway(sim);  // put away again while paused: still one pause, nothing resumes
  EXPECT_TRUE(controller->Paused);

  sim.Click("ResumeButton");
  EXPECT_FALSE(controller->Paused);
  EXPECT_FALSE(Shown("PauseCanvas"));
  EXPECT_EQ(sim.clock.TimeScale(), 1);
  // TimeLeft falls in whole seconds. One frame more than a second crosses the next fall wherever
  // in its second the pause came.
  sim.Step(kSecond + 1);
  EXPECT_EQ(controller->TimeLeft, timeLeft - 1) << "the countdown goes on from where it stood";
}

TEST_F(ListGameAway, AnAnswerPutAwayBeforeItsNextQuestionWaitsTooAndThePanelBackResumesIt) {
  SetBank("general", testing_game::TextQuestions(5));
  Load();
  StartGame();
  WaitUntilPressable();
  PressRight();
  // Ten frames is well inside the half second between a press and the capture, so the question is
  // judged but its later steps are still to come.
  sim.Step(10);
  PutAway(sim);
  ASSERT_TRUE(controller->Paused) << "the judged question's delayed steps freeze with the game";
  const std::string question = Text("QuestionDisplay");
  sim.StepSeconds(5);
  EXPECT_EQ(Text("QuestionDisplay"), question) << "no next question while away";
  sim.PressKey(Key::Back);  // Back resumes, as from the pause button's panel
  EXPECT_FALSE(controller->Paused);
  WaitForOpenQuestion();
  EXPECT_NE(Text("QuestionDisplay"), question);
}

TEST_F(ListGameAway, AwayFromAQuestionNothingChanges) {
  // With a single question, one right answer ends the game, which the last place below relies on.
  SetBank("general", testing_game::TextQuestions(1));
  Load();
  struct Place {
    const char* name;
    std::function<void()> reach;
    const char* shown;
  };
  // Each reach starts from where the place before left the game, so the order matters: the
  // category screen is reached by leaving the settings page.
  const Place places[] = {
      {"home page", [] {}, "PlayButton"},
      {"settings page",
       [&] {
         sim.Click("SettingsButton");
         sim.StepSeconds(1);
       },
       "SoundButton"},
      {"category screen",
       [&] {
         sim.Click("BackButton");
         sim.StepSeconds(1);
         sim.Click("PlayButton");
       },
       "CategoryCanvas"},
      {"game-over panel",
       [&] {
         sim.Click("/CategoryCanvas/CategoryGroup/CategoryGeneral");
         WaitForOpenQuestion();
         WaitUntilPressable();
         PressRight();
         sim.StepUntil([&] { return controller->GameOver; }, 10);
         sim.StepSeconds(1);
       },
       "RestartButton"},
  };
  for (const Place& place : places) {
    SCOPED_TRACE(place.name);
    place.reach();
    // An assertion, not an expectation: the places after this one could not be reached from a
    // wrong screen.
    ASSERT_TRUE(Shown(place.shown));
    const Screen before = controller->CurrentScreen();
    PutAway(sim);
    EXPECT_EQ(controller->CurrentScreen(), before);
    EXPECT_FALSE(controller->Paused);
    EXPECT_FALSE(Shown("PauseCanvas"));
    EXPECT_EQ(sim.clock.TimeScale(), 1);
    EXPECT_TRUE(Shown(place.shown));
  }
}

class RandomGameAway : public testing_game::RandomGame {};

TEST_F(RandomGameAway, AQuestionPutAwayPausesAndAReviewBeingReadStaysOpen) {
  SetAllBanks(testing_game::TextQuestions(3));
  Load();
  StartGame();
  const float timeLeft = controller->TimeLeft;
  PutAway(sim);
  ASSERT_TRUE(controller->Paused);
  sim.StepSeconds(20);
  EXPECT_EQ(controller->TimeLeft, timeLeft);
  sim.Click("ResumeButton");
  ASSERT_FALSE(controller->Paused);

  AnswerAndWaitForOffer(false);
  sim.Click("@ReviewQuestion");
  sim.Step();
  ASSERT_TRUE(Shown("ReviewPanel"));
  // The same signal as above, but now no question is counting down, so the expected outcome is the
  // opposite: no pause.
  PutAway(sim);
  EXPECT_TRUE(Shown("ReviewPanel")) << "the review waits for the player with no clock running";
  EXPECT_FALSE(controller->Paused);
}

}  // namespace
}  // namespace trivium

// The feedback of a question on the game screen, to the frame: the countdown bar, the "+N"
// pop-up and score pulse, the shake of a wrong press, the "Time's up!" banner, the streak,
// the question count and the level bar of the category-list game, and the click and menu
// music under the sound setting.
#include <cmath>

#include "list_game_fixture.h"
#include "menus/menu_music.h"
#include "quiz/countdown_bar.h"

namespace trivium::testing_game {
namespace {

// Starts each test in a running game of twelve text questions, at the frame where the first
// countdown begins, so frame counts in the tests run from a full bar. Buttons may not take a press
// yet at that point, which is why tests that answer call WaitUntilPressable first. State that has
// to exist before loading needs a fixture of its own, as StoredLevel has.
class Feedback : public ListGame {
 protected:
  void SetUp() override {
    SetBank("general", TextQuestions(12));
    Load();
    StartGame();  // returns in the frame in which the countdown starts
  }
  float BarFill() { return E("CountdownBar").Get<Picture>()->fillAmount; }
  Element& PressedButton(int k) {
    Element* const bars[] = {controller->LongBarA, controller->LongBarB, controller->LongBarC, controller->LongBarD};
    return *bars[k];
  }
  // An open question is not yet a pressable one, so both waits are needed, in this order, before
  // the next Press.
  void NextOpen() {
    WaitForOpenQuestion();
    WaitUntilPressable();
  }
  // The limit of 20 s leaves room beyond the 15 s countdown. The step ends in the very frame of
  // the judgement, which lets a test look at what that frame shows.
  void TimeOut() {
    sim.StepUntil([&] { return controller->Answered; }, 20);
  }
};

TEST_F(Feedback, CountdownBarDrainsSmoothlyWithTheScaledClockAndStandsStillWhilePaused) {
  EXPECT_FLOAT_EQ(BarFill(), 1);
  sim.Step(kSecond / 2);
  EXPECT_NEAR(BarFill(), 14.5f / 15, 1e-4);  // half a second gone, between two steps
  // 30 frames and these 45 make 75, or 1.25 s, so the expected fill is 13.75 / 15.
  sim.Step(kSecond / 2 + 15);
  EXPECT_NEAR(BarFill(), (15 - 1.25f) / 15, 1e-4);  // across the first step, no jump
  sim.Click("PauseButton");
  const float paused = BarFill();
  sim.Step(2 * kSecond);
  EXPECT_FLOAT_EQ(BarFill(), paused);
  sim.Click("ResumeButton");
  sim.Step(kSecond / 2);
  // The + 1 counts one running frame beyond the thirty stepped here. A frame is worth 1 / 900 of
  // the bar, about 0.0011, so the tolerance of 0.0015 forgives one frame of difference but not
  // two.
  EXPECT_NEAR(BarFill(), paused - (kSecond / 2 + 1) / 60.0f / 15, 1.5e-3);
}

TEST_F(Feedback, CountdownBarTurnsAmberWithTheTickingAndHidesWithTheLabel) {
  auto* bar = E("CountdownBar").Get<Picture>();
  const Color amber = E("CountdownBar").Get<CountdownBar>()->WarningColor;
  EXPECT_NE(bar->color, amber);
  sim.StepUntil([&] { return controller->ticking; }, 15);
  // The bar gets one more frame to take on the warning colour. TimeLeft still reads 5 after it,
  // because the number falls in steps while the bar moves between them.
  sim.Step();
  EXPECT_EQ(bar->color, amber);
  EXPECT_NEAR(controller->TimeLeft, 5, 1e-6);
  PressRight();
  const float judged = BarFill();
  // 29 frames leave the label up and the thirtieth takes it away, which pins the capture to half a
  // second after the press.
  sim.Step(kSecond / 2 - 1);
  EXPECT_FLOAT_EQ(BarFill(), judged);  // a judged question's bar stays where it stood
  EXPECT_TRUE(Shown("CountdownBar"));
  sim.Step();  // the capture hides the timer label, and the bar with it
  EXPECT_FALSE(Shown("TimerText"));
  EXPECT_FALSE(Shown("CountdownBar"));
}

TEST_F(Feedback, ARightPressShowsItsPointsRisingBetweenTheQuestionAndTheMarkedAnswerAndPulsesTheScore) {
  WaitUntilPressable();
  const int right = Right();
  const float earned = controller->TimeLeft * 10;
  Press(right);
  ASSERT_TRUE(Shown("PointsPopup"));
  EXPECT_EQ(Text("PointsText"), "+" + std::to_string(static_cast<int>(earned)));
  // Beside what the player reads, not over it: under the question, above the pressed answer.
  const ScreenRect button = PressedButton(right).WorldRect();
  const ScreenRect question = E("QuestionDisplay").WorldRect();
  const ScreenRect popup = E("PointsPopup").WorldRect();
  EXPECT_GE(popup.y, question.y + question.h);
  EXPECT_LE(popup.y + popup.h, button.y);
  sim.Step(kSecond / 4);
  EXPECT_GT(E("ScoreText").scale.x, 1.0f);
  EXPECT_LT(E("PointsPopup").WorldRect().y, popup.y - 10);  // it rises
  EXPECT_GE(E("PointsPopup").WorldRect().y, question.y + question.h);
  sim.Step(kSecond / 4);
  EXPECT_EQ(E("ScoreText").scale, (Vec3{1, 1, 1}));
  sim.Step(kSecond * 9 / 10 - kSecond / 2 - 1);
  EXPECT_TRUE(Shown("PointsPopup"));
  sim.Step();
  EXPECT_FALSE(Shown("PointsPopup"));  // gone 0.9 s after the press
}

TEST_F(Feedback, AWrongPressShakesThatButtonAndLeavesItWhereItStoodBeforeTheCapture) {
  WaitUntilPressable();
  const int wrong = AnyWrong();
  // Both rest positions are taken before the press; the other button serves as the control that
  // only the pressed one moves.
  const float restX = PressedButton(wrong).WorldRect().x;
  const float otherX = PressedButton(Right()).WorldRect().x;
  Press(wrong);
  EXPECT_FALSE(Shown("PointsPopup"));
  sim.Step(3);
  EXPECT_GT(std::abs(PressedButton(wrong).WorldRect().x - restX), 5.0f);
  EXPECT_FLOAT_EQ(PressedButton(Right()).WorldRect().x, otherX);
  // The shake has to be over after 24 frames, or 0.4 s, with the button exactly at rest, or the
  // capture would show it displaced.
  sim.Step(24 - 3);
  EXPECT_FLOAT_EQ(PressedButton(wrong).WorldRect().x, restX);  // still 0.4 s before the capture
}

TEST_F(Feedback, ATimeOutShowsTheBannerInItsFrameUntilTheQuestionIsLeft) {
  EXPECT_FALSE(Shown("TimeUpBanner"));
  TimeOut();
  EXPECT_TRUE(Shown("TimeUpBanner"));
  EXPECT_EQ(Text("TimeUpText"), "Time's up!");
  sim.Step(kSecond - 1);
  EXPECT_TRUE(Shown("TimeUpBanner"));
  sim.Step();
  EXPECT_FALSE(Shown("TimeUpBanner"));  // the next question is on its way
}

class ListExplanation : public ListGame {};

TEST_F(ListExplanation, AJudgedQuestionSaysWhyItsAnswerIsRightUnderTheAnswersUntilTheNextOne) {
  // Every question explained but the second; the shuffle is off, so they come in order.
  std::vector<QuestionSpec> bank = TextQuestions(3);
  bank[0].explanation = "Because one comes first.";
  bank[2].explanation = "Because three comes last.";
  SetBank("general", bank);
  Load();
  Category("General").ShuffleQuestions = false;
  StartGame();
  WaitUntilPressable();
  EXPECT_FALSE(Shown("ExplanationText"));
  PressRight();
  EXPECT_TRUE(Shown("ExplanationText"));  // in the frame of the press
  EXPECT_EQ(Text("ExplanationText"), "Because one comes first.");
  const ScreenRect line = E("ExplanationText").WorldRect();
  const ScreenRect answers = E("LongBarAnswers").WorldRect();
  EXPECT_GE(line.y, answers.y + answers.h) << "below the four answers, covering none";
  WaitForOpenQuestion();
  EXPECT_FALSE(Shown("ExplanationText"));  // gone with its question
  WaitUntilPressable();
  PressWrong();
  EXPECT_FALSE(Shown("ExplanationText")) << "the second question has none";
  WaitForOpenQuestion();
  WaitUntilPressable();
  sim.StepUntil([&] { return controller->Answered; }, 20);  // a time-out explains too
  EXPECT_TRUE(Shown("ExplanationText"));
  EXPECT_EQ(Text("ExplanationText"), "Because three comes last.");
}

// Each row is one question, and the badge is checked right after the judgement, before moving on.
// Runs of four and three rights give 7 rights and a best streak of 4; with the wrong answer and
// the time-out, 9 are judged. The bank's twelve questions leave one to open after the last row.
TEST_F(Feedback, TheStreakShowsFromTheThirdRightInARowAndEndsAtAWrongAnswerOrATimeOut) {
  WaitUntilPressable();
  struct Step {
    char judgement;     // R right, W wrong, T time-out
    const char* badge;  // nullptr: hidden
  };
  const Step steps[] = {{'R', nullptr},          {'R', nullptr},          {'R', "Streak \u00d73"},
                        {'R', "Streak \u00d74"}, {'W', nullptr},          {'R', nullptr},
                        {'R', nullptr},          {'R', "Streak \u00d73"}, {'T', nullptr}};
  int n = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE("judgement " + std::to_string(++n));
    if (step.judgement == 'R') PressRight();
    if (step.judgement == 'W') PressWrong();
    if (step.judgement == 'T') TimeOut();
    EXPECT_EQ(Shown("StreakBadge"), step.badge != nullptr);
    if (step.badge) {
      EXPECT_EQ(Text("StreakText"), step.badge);
    }
    NextOpen();
  }
  EXPECT_EQ(controller->Tally().bestStreak, 4);
  EXPECT_EQ(controller->Tally().rights, 7);
  EXPECT_EQ(controller->Tally().judged, 9);
}

TEST_F(Feedback, ANewGameStartsWithoutAStreak) {
  WaitUntilPressable();
  for (int i = 0; i < 3; ++i) AnswerAndWaitForNext(true);
  ASSERT_TRUE(Shown("StreakBadge"));
  sim.Click("PauseButton");
  sim.Click("PauseRestartButton");
  EXPECT_FALSE(Shown("StreakBadge"));
  EXPECT_EQ(controller->Tally().judged, 0);
}

// One right answer fills a fifth of the bar at level 1, so five complete that level; a wrong one
// leaves the fill alone but still moves the question count on.
TEST_F(Feedback, TheQuestionCountAndTheLevelBarFollowTheGame) {
  EXPECT_EQ(Text("QuestionCounter"), "Question 1 / 12");
  EXPECT_EQ(Text("LevelCaption"), "Level 1");
  EXPECT_FLOAT_EQ(E("LevelFill").Get<Picture>()->fillAmount, 0);
  WaitUntilPressable();
  AnswerAndWaitForNext(true);
  EXPECT_EQ(Text("QuestionCounter"), "Question 2 / 12");
  EXPECT_FLOAT_EQ(E("LevelFill").Get<Picture>()->fillAmount, 0.2f);
  AnswerAndWaitForNext(false);
  EXPECT_FLOAT_EQ(E("LevelFill").Get<Picture>()->fillAmount, 0.2f);
}

class StoredLevel : public ListGame {};

TEST_F(StoredLevel, TheLevelBarStartsFromTheCategorysStoredLevelAndEmptiesAtALevelUp) {
  SetBank("general", TextQuestions(12));
  // Stored before Load, so that the game finds them as it would an earlier run's progress. Level 2
  // takes ten rights, hence nine give 0.9 and the next one empties the bar.
  sim.prefs.SetInt("GeneralLevel", 2);
  sim.prefs.SetInt("GeneralCorrect", 9);
  Load();
  StartGame();
  EXPECT_EQ(Text("LevelCaption"), "Level 2");
  EXPECT_FLOAT_EQ(E("LevelFill").Get<Picture>()->fillAmount, 0.9f);
  WaitUntilPressable();
  AnswerAndWaitForNext(true);  // the tenth: level 3
  EXPECT_EQ(Text("LevelCaption"), "Level 3");
  EXPECT_FLOAT_EQ(E("LevelFill").Get<Picture>()->fillAmount, 0);
}

// ---- Sound --------------------------------------------------------------------------

class Sounds : public ListGame {
 protected:
  int ClicksOn(int player) {
    int n = 0;
    for (const auto& p : sim.audio.Played()) n += p.clip == "sounds/click" && p.player == player;
    return n;
  }
  // Counts over everything played since the start and never resets, so tests compare it with an
  // earlier count.
  int Clicks() {
    int n = 0;
    for (const auto& p : sim.audio.Played()) n += p.clip == "sounds/click";
    return n;
  }
};

TEST_F(Sounds, EveryButtonClicksInTheFrameAfterThePressOnAPlayerOfItsOwn) {
  Load();
  sim.Click("SettingsButton");
  EXPECT_EQ(Clicks(), 0);
  sim.Step();
  ASSERT_EQ(Clicks(), 1);
  // The click is the latest sound here, so back() is its entry; the assertion above also ensures
  // that the list is not empty.
  const int clickPlayer = sim.audio.Played().back().player;
  controller->SoundFX->PlayOneShot(controller->CorrectSound);
  EXPECT_NE(sim.audio.Played().back().player, clickPlayer);  // never cuts the game's own sounds
  sim.Step(kSecond);
  sim.Click("BackButton");
  sim.Step();
  EXPECT_EQ(Clicks(), 2);
}

TEST_F(Sounds, NoClickAndNoMusicWhileTheSoundIsOff) {
  Load();
  auto* music = sim.CurrentScene().FindAny<MenuMusic>();
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->Playing());
  sim.Click("SettingsButton");
  // Lets the Settings press's own click sound before the baseline is taken, as a click comes a
  // frame after its press. For the same reason a press on the sound button meets the setting it
  // has just made: switching off is silent, switching on clicks.
  sim.Step(kSecond);
  const int before = Clicks();
  sim.Click("SoundButton");  // off
  sim.Step(2);
  EXPECT_EQ(Clicks(), before);
  EXPECT_FALSE(music->Playing());
  sim.Click("SoundButton");  // on again: this press clicks, the music comes back
  sim.Step(2);
  EXPECT_EQ(Clicks(), before + 1);
  EXPECT_TRUE(music->Playing());
}

TEST_F(Sounds, TheMenuMusicWaitsForTheAudioDeviceInsteadOfOpeningItInAFrame) {
  // Has to precede Load, because with a ready device the music is already playing when Load
  // returns.
  sim.audio.deviceReady = false;  // still opening in the background
  Load();
  auto* music = sim.CurrentScene().FindAny<MenuMusic>();
  ASSERT_NE(music, nullptr);
  sim.Step(10);
  EXPECT_FALSE(music->Playing());
  for (const auto& p : sim.audio.Played()) EXPECT_NE(p.clip, "sounds/menu_loop");
  sim.audio.deviceReady = true;
  // A single frame is enough: the music keeps looking for the device and needs no further event to
  // start.
  sim.Step();
  EXPECT_TRUE(music->Playing());
  EXPECT_EQ(sim.audio.Played().back().clip, "sounds/menu_loop");
}

TEST_F(Sounds, TheMenuMusicLoopsOnTheMenusAndStopsInAGame) {
  SetBank("general", TextQuestions(3));
  Load();
  auto* music = sim.CurrentScene().FindAny<MenuMusic>();
  auto loops = [&] {
    int n = 0;
    for (const auto& p : sim.audio.Played()) n += p.clip == "sounds/menu_loop";
    return n;
  };
  EXPECT_EQ(loops(), 1);
  // The product is cut to whole frames, and the extra one carries the step past the clip's end.
  sim.Step(static_cast<int>(sim.audio.clipSeconds * kSecond) + 1);
  EXPECT_EQ(loops(), 2);  // it starts over when it ends
  StartGame();
  EXPECT_FALSE(music->Playing());
  const int inGame = loops();
  sim.Step(3 * kSecond);
  EXPECT_EQ(loops(), inGame);
}

}  // namespace
}  // namespace trivium::testing_game

// What the player can do to a running game and the Back key on every screen; restarting
// and leaving while steps of the abandoned question are still pending.
#include "list_game_fixture.h"

namespace trivium::testing_game {
namespace {

// SetUp only writes the bank and leaves Load to the test, so each test can still change the
// controller's values through Load's edit. A test that needs a shorter game writes "general" again
// before the category is picked.
class Controls : public ListGame {
 protected:
  void SetUp() override { SetBank("general", TextQuestions(6)); }
};

// ---- The Back key ---------------------------------------------------------------------

struct BackCase {
  const char* name;
  std::function<void(Controls&)> arrive;  // brings the game to the screen
  std::function<void(Controls&)> expect;  // what one press of Back did
};

class BackKey : public Controls, public ::testing::WithParamInterface<BackCase> {};

// The first case has an empty arrive because Load already leaves the home page up. Each name
// becomes part of a test name, so it has to be unique and made of letters and digits. Some expect
// functions run on after the press, because a page still has to fade out or a second press
// matters.
const BackCase kBackCases[] = {
    {"HomePageQuitsTheApp", [](Controls&) {}, [](Controls& t) { EXPECT_TRUE(t.sim.device.quit); }},
    {"ProfilePageGoesBackToTheHomePage", [](Controls& t) { t.sim.Click("ProfileButton"); },
     [](Controls& t) {
       EXPECT_FALSE(t.sim.device.quit);
       EXPECT_EQ(t.Text("TopBarText"), "Home");
       EXPECT_TRUE(t.controller->isMenu);
       t.sim.StepSeconds(0.5);  // the page goes away when the fade back to the home page ends
       EXPECT_FALSE(t.Shown("ProfilePage"));
     }},
    {"SettingsPageGoesBackToTheHomePage", [](Controls& t) { t.sim.Click("SettingsButton"); },
     [](Controls& t) {
       EXPECT_FALSE(t.sim.device.quit);
       t.sim.StepSeconds(0.5);  // the page goes away when the fade back to the home page ends
       EXPECT_FALSE(t.Shown("SettingsPage"));
       EXPECT_TRUE(t.Shown("SettingsButton"));
     }},
    {"CategoryScreenGoesBackToTheMenu", [](Controls& t) { t.sim.Click("PlayButton"); },
     [](Controls& t) {
       EXPECT_FALSE(t.sim.device.quit);
       EXPECT_FALSE(t.Shown("CategoryCanvas"));
       EXPECT_TRUE(t.Shown("MenuCanvas"));
       EXPECT_TRUE(t.controller->isMenu);
       EXPECT_FALSE(t.controller->CategoryShow);
     }},
    {"ALoadingGameIgnoresIt", [](Controls& t) { t.PickCategory("General"); },
     [](Controls& t) {
       // Back arrives right after the pick, while the bank is still loading: arrive does not wait
       // for an open question here.
       EXPECT_FALSE(t.sim.device.quit);
       EXPECT_FALSE(t.controller->Paused);
       EXPECT_TRUE(t.Shown("Loading"));
       t.WaitForOpenQuestion();  // and the game still starts
       EXPECT_TRUE(t.Shown("GameCanvas"));
     }},
    {"AQuestionPauses", [](Controls& t) { t.StartGame(); },
     [](Controls& t) {
       EXPECT_TRUE(t.controller->Paused);
       EXPECT_TRUE(t.Shown("PauseCanvas"));
       EXPECT_EQ(t.sim.clock.TimeScale(), 0.0f);
     }},
    {"PausedResumes",
     [](Controls& t) {
       t.StartGame();
       t.sim.Click("PauseButton");
     },
     [](Controls& t) {
       EXPECT_FALSE(t.controller->Paused);
       EXPECT_FALSE(t.Shown("PauseCanvas"));
       EXPECT_EQ(t.sim.clock.TimeScale(), 1.0f);
     }},
    {"AnOpenReviewClosesWithoutPausing",
     [](Controls& t) {
       t.StartGame();
       // The review is opened by a direct call while the question is still open, so no answer has
       // to be judged first.
       t.controller->ReviewQuestion();
       t.sim.Step();
     },
     [](Controls& t) {
       EXPECT_FALSE(t.Shown("ReviewPanel"));
       EXPECT_FALSE(t.controller->Paused);
       t.sim.PressKey(Key::Back);  // a second press pauses
       EXPECT_TRUE(t.controller->Paused);
     }},
    {"TheGameOverPanelIgnoresIt",
     [](Controls& t) {
       // This replaces the six questions from SetUp after the scene is loaded, which is early
       // enough because the bank is read at the pick. With one question, a single right answer
       // ends the game with lives left.
       t.SetBank("general", TextQuestions(1));
       t.StartGame();
       t.WaitUntilPressable();
       t.PressRight();
       t.sim.StepUntil([&] { return t.controller->GameOver; }, 5);
     },
     [](Controls& t) {
       EXPECT_FALSE(t.sim.device.quit);
       EXPECT_TRUE(t.Shown("GameOverCanvas"));
       EXPECT_FALSE(t.Shown("MenuCanvas"));
     }},
};

TEST_P(BackKey, ActsAsTheScreenSays) {
  Load();
  GetParam().arrive(*this);
  sim.PressKey(Key::Back);
  GetParam().expect(*this);
}

INSTANTIATE_TEST_SUITE_P(Screens, BackKey, ::testing::ValuesIn(kBackCases),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(Controls, WithPausingOffBackOpensTheQuitPanelAndTheCountdownRunsOn) {
  Load([](Demo1Controller& c) { c.EnablePausing = false; });
  StartGame();
  sim.PressKey(Key::Back);
  EXPECT_TRUE(Shown("QuitPanel"));
  EXPECT_FALSE(controller->Paused);
  EXPECT_EQ(sim.clock.TimeScale(), 1.0f);
  // A new question shows 15'', so 14'' after one second proves that time goes on behind the panel.
  sim.Step(kSecond);
  EXPECT_EQ(Text("TimerText"), "14''");
  sim.Click("KeepPlayingButton");
  EXPECT_FALSE(Shown("QuitPanel"));
}

TEST_F(Controls, ResumingInTheLastSecondsStartsTheTickingAgainFromItsBeginning) {
  sim.audio.clipSeconds = 30;  // a ticking clip that would run to the time-out
  Load();
  StartGame();
  // Eleven of the 15 seconds pass, which leaves four and is late enough for the ticking to have
  // begun.
  sim.Step(kSecond * 11);
  ASSERT_TRUE(controller->ticking);
  ASSERT_TRUE(controller->SoundFX->IsPlaying());
  sim.Click("PauseButton");
  EXPECT_FALSE(controller->SoundFX->IsPlaying());
  // Counted after the pause, so the one extra play below can only come from resuming.
  const auto playedBefore = sim.audio.Played().size();
  sim.Click("ResumeButton");
  ASSERT_EQ(sim.audio.Played().size(), playedBefore + 1);
  EXPECT_EQ(sim.audio.Played().back().clip, "sounds/ticking");
}

// ---- Restart and leaving with pending steps ------------------------------------------

TEST_F(Controls, RestartFromThePausePanelRunsAtNormalSpeedAndTheNextBackPausesIt) {
  Load();
  StartGame();
  sim.Click("PauseButton");
  sim.Click("PauseRestartButton");
  EXPECT_EQ(sim.clock.TimeScale(), 1.0f);
  EXPECT_FALSE(controller->Paused);
  EXPECT_FALSE(Shown("PauseCanvas"));
  WaitForOpenQuestion();
  // Back toggles the pause, so a Paused flag left set by the restart would make this press resume
  // instead.
  sim.PressKey(Key::Back);
  EXPECT_TRUE(controller->Paused);
}

TEST_F(Controls, ACountdownStepPendingAtRestartNeverCountsTheNewQuestionDown) {
  Load();
  StartGame();
  sim.Step(kSecond / 2);  // the countdown step waits half a second more
  sim.Click("PauseButton");
  sim.Click("PauseRestartButton");
  WaitForOpenQuestion();
  const std::uint64_t open = sim.Frame();
  // The old step would have woken before the new question's first second is over.
  for (int i = 1; i < kSecond; ++i) {
    // Half of the old step's wait was used up before the pause, so if it survived it would turn
    // the label to 14'' too early. The loop covers frames 1 to kSecond - 1, and the single step
    // after it is the frame where the change is due.
    sim.Step();
    ASSERT_EQ(Text("TimerText"), "15''") << "frame " << i << " after the new question opened";
  }
  sim.Step();
  EXPECT_EQ(sim.Frame() - open, static_cast<std::uint64_t>(kSecond));
  EXPECT_EQ(Text("TimerText"), "14''");
}

TEST_F(Controls, TheStepsOfAQuestionJudgedBeforeARestartNeverReachTheNewGame) {
  Load();
  StartGame();
  WaitUntilPressable();
  PressWrong();
  // Ten frames are fewer than the half second before the screenshot, so both the screenshot and
  // the step to the next question are still pending when the game restarts. The two seconds run
  // below are longer than either wait.
  sim.Step(10);
  sim.Click("PauseButton");
  sim.Click("PauseRestartButton");
  sim.Step(kSecond * 2);
  EXPECT_EQ(sim.renderer.canvasRenders, 0);  // no screenshot of the abandoned question
  EXPECT_TRUE(Shown("TimerText"));
  EXPECT_EQ(controller->CurrentQuestion, 0);
  EXPECT_EQ(controller->AvailableLives, 5);
  for (Label* label : controller->AnswervA) {
    EXPECT_EQ(label->GetElement().Parent()->Get<Picture>()->color, Color::White());
  }
}

TEST_F(Controls, LeavingBeforeTheLastQuestionsStepsRunShowsNothingOverTheMenu) {
  SetBank("general", TextQuestions(1));
  Load();
  StartGame();
  WaitUntilPressable();
  PressRight();
  sim.Step(5);
  sim.Click("PauseButton");
  sim.Click("ForfeitButton");
  ASSERT_TRUE(Shown("MenuCanvas"));
  sim.Step(kSecond * 3);
  EXPECT_TRUE(Shown("MenuCanvas"));
  EXPECT_FALSE(Shown("GameOverCanvas"));
  EXPECT_FALSE(Shown("GameCanvas"));
  EXPECT_EQ(sim.renderer.canvasRenders, 0);
  EXPECT_FALSE(sim.prefs.HasKey("GeneralScore"));  // leaving writes no high score
  EXPECT_TRUE(controller->isMenu);
  EXPECT_FALSE(controller->Playing);
  // GameOver is set whenever no game is running, so it is true here although the panel was never
  // shown.
  EXPECT_TRUE(controller->GameOver);
  EXPECT_EQ(controller->AdCount, 1);  // the forfeit counted, the abandoned end did not
}

TEST_F(Controls, ANewGameAfterLeavingMidCountdownCountsDownOnlyOnce) {
  Load();
  StartGame();
  sim.Step(kSecond / 2);
  sim.Click("PauseButton");
  sim.Click("ForfeitButton");
  StartGame();
  const std::uint64_t open = sim.Frame();
  // If the old countdown had survived beside the new one, its half-spent wait would turn the label
  // to 14'' before a full second was over.
  sim.StepUntil([&] { return Text("TimerText") == "14''"; }, 3);
  EXPECT_EQ(sim.Frame() - open, static_cast<std::uint64_t>(kSecond));
}

TEST_F(Controls, TheMenuFromTheGameOverPanelHidesEveryGameScreen) {
  SetBank("general", TextQuestions(1));
  Load();
  StartGame();
  WaitUntilPressable();
  PressRight();
  sim.StepUntil([&] { return controller->GameOver; }, 5);
  sim.Click("MenuButton");
  EXPECT_TRUE(Shown("MenuCanvas"));
  for (const char* screen : {"GameCanvas", "GameOverCanvas", "PauseCanvas", "CategoryCanvas", "ScreenshotCanvas"}) {
    EXPECT_FALSE(Shown(screen)) << screen;
  }
}

}  // namespace
}  // namespace trivium::testing_game

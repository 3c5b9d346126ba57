// The game's own settings beside Sound and Vibration: Full screen, Larger text and Reduce
// motion switch, show and keep their state, and take effect; the switches and hints that
// mean nothing on a device are not shown there.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/player_settings.h"
#include "core/scene/scene.h"
#include "game/demo2_fixture.h"
#include "game/list_game_fixture.h"
#include "variants/category_wheel.h"

namespace trivium {
namespace {

using testing_game::kSecond;
// Half a second at sixty frames a second, given to a page to fade in before the test goes on.
constexpr int kFadeFrames = 30;

class PlayerSettingsPage : public testing_game::ListGame {
 protected:
  void OpenSettings() {
    sim.Click("SettingsButton");
    sim.Step(kFadeFrames);
  }
  Color TrackColor(const std::string& track) { return E(track).Get<Picture>()->color; }
};

TEST_F(PlayerSettingsPage, EachSwitchShowsAndKeepsItsStateBesideTheSpecifiedOnes) {
  Load();
  OpenSettings();
  // The toggle is what gets clicked, the track is the picture whose colour shows the state, and
  // the key is where the state is stored.
  struct Case {
    const char* toggle;
    const char* track;
    const char* label;
    const char* name;
    const char* key;
  };
  const Case cases[] = {
      {"LargerTextToggle", "LargerTextButton", "LargerTextLabel", "Larger text", kLargerTextKey},
      {"ReduceMotionToggle", "ReduceMotionButton", "ReduceMotionLabel", "Reduce motion", kReduceMotionKey},
      {"FullscreenToggle", "FullscreenButton", "FullscreenLabel", "Full screen", kFullscreenKey},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Text(c.label), std::string(c.name) + " OFF");
    EXPECT_EQ(TrackColor(c.track), Color::Red());
    sim.Click(c.toggle);
    EXPECT_EQ(Text(c.label), std::string(c.name) + " ON");
    EXPECT_EQ(TrackColor(c.track), Color::Green());
    // The default of -1 tells a stored 0 from a key that was never written, so switching off has
    // to be saved as well.
    EXPECT_EQ(sim.prefs.GetInt(c.key, -1), 1);
    // The second click puts the switch back, so each case leaves the game as it found it for the
    // next.
    sim.Click(c.toggle);
    EXPECT_EQ(Text(c.label), std::string(c.name) + " OFF");
    EXPECT_EQ(sim.prefs.GetInt(c.key, -1), 0);
  }
  // The specified switches are untouched by the new ones.
  EXPECT_EQ(Text("SoundLabel"), "Sound ON");
  EXPECT_EQ(Text("VibrateLabel"), "Vibration ON");
  // The sound shows ON with nothing stored for it, so a key here would mean that one of the other
  // switches had written it.
  EXPECT_FALSE(sim.prefs.HasKey("Sound"));
}

TEST_F(PlayerSettingsPage, FullScreenFollowsTheDeviceBothWaysAndComesBackAtTheNextStart) {
  Load();
  OpenSettings();
  sim.Click("FullscreenToggle");
  EXPECT_TRUE(sim.device.fillsScreen);
  // Set on the device directly, past the toggle, as a change from outside the game comes. One step
  // later the label and the stored value must both have followed.
  sim.device.fillsScreen = false;  // F11, or the window manager
  sim.Step();
  EXPECT_EQ(Text("FullscreenLabel"), "Full screen OFF");
  EXPECT_EQ(sim.prefs.GetInt(kFullscreenKey, -1), 0);
  sim.device.fillsScreen = true;
  sim.Step();
  EXPECT_EQ(Text("FullscreenLabel"), "Full screen ON");
  EXPECT_EQ(sim.prefs.GetInt(kFullscreenKey, -1), 1);
}

TEST_F(PlayerSettingsPage, AStoredFullScreenIsTakenAgainAtStart) {
  sim.prefs.SetInt(kFullscreenKey, 1);
  Load();
  EXPECT_TRUE(sim.device.fillsScreen);
  // The settings page has not been opened here: the label must already be right from loading
  // alone.
  EXPECT_EQ(Text("FullscreenLabel"), "Full screen ON");
}

TEST_F(PlayerSettingsPage, LargerTextGrowsTheTextAtOnceAndBackExactlyAndHoldsFromTheStart) {
  Load();
  // The sizes before the switch are the reference for both directions. A round trip that left some
  // growth behind would add up with every use.
  const float hint = E("Hint").Get<Label>()->fontSize;
  const float title = E("Title").Get<Label>()->fontSize;
  OpenSettings();
  const float sound = E("SoundLabel").Get<Label>()->fontSize;
  sim.Click("LargerTextToggle");
  EXPECT_FLOAT_EQ(E("Hint").Get<Label>()->fontSize, hint * kLargerTextScale);
  EXPECT_FLOAT_EQ(E("SoundLabel").Get<Label>()->fontSize, sound * kLargerTextScale);
  EXPECT_TRUE(E("SoundLabel").Get<Label>()->shrinkToFit) << "a longer label shrinks rather than overflows";
  EXPECT_FLOAT_EQ(E("Title").Get<Label>()->fontSize, title) << "titles are large already";
  sim.Click("LargerTextToggle");
  EXPECT_FLOAT_EQ(E("Hint").Get<Label>()->fontSize, hint);
  EXPECT_FLOAT_EQ(E("SoundLabel").Get<Label>()->fontSize, sound);
}

class LargerTextFromTheStart : public testing_game::ListGame {};

TEST_F(LargerTextFromTheStart, AStoredSettingHoldsOnTheFirstFrame) {
  sim.prefs.SetInt(kLargerTextKey, 1);
  Load();
  // 44 is the label's normal size, written out because this game starts with the setting on and
  // has no smaller size to measure first. No frame is stepped after Load.
  EXPECT_FLOAT_EQ(E("SoundLabel").Get<Label>()->fontSize, 44 * kLargerTextScale);
}

class ShownOnlyWhereItApplies : public testing_game::ListGame {
 public:
  // The test base class leaves TestBody pure virtual. An empty one lets the fixture be built as a
  // plain object, a new game for each case below.
  void TestBody() override {}
};

TEST(ShownWhere, APhoneWithoutKeysOrVibrationOrFullScreenShowsNoneOfThem) {
  struct Case {
    bool keyboard, vibration, fullScreen;
  };
  // All, none, then vibration alone: the mixed case fails if one flag decides for another's
  // switch. Its trace reads 010.
  for (const Case c : {Case{true, true, true}, Case{false, false, false}, Case{false, true, false}}) {
    SCOPED_TRACE(std::to_string(c.keyboard) + std::to_string(c.vibration) + std::to_string(c.fullScreen));
    ShownOnlyWhereItApplies game;
    // The device is described before Load, so the scene is already loaded for that device.
    game.sim.device.hasKeyboard = c.keyboard;
    game.sim.device.canVibrate = c.vibration;
    game.sim.device.canFillScreen = c.fullScreen;
    game.Load();
    game.sim.Step();
    EXPECT_EQ(game.E("Hint").ActiveSelf(), c.keyboard);
    EXPECT_EQ(game.E("VibrateToggle").ActiveSelf(), c.vibration);
    EXPECT_EQ(game.E("FullscreenToggle").ActiveSelf(), c.fullScreen);
    EXPECT_TRUE(game.E("SoundToggle").ActiveSelf());
    // The switch is made inactive, not removed, so the controller's pointer to it must still be
    // set.
    EXPECT_NE(game.controller->VibrateButton, nullptr) << "the game still finds its switch";
  }
}

// Reduce motion: nothing moves for show, and every timing of the game runs as before.
class ReducedMotion : public testing_game::ListGame {
 public:
  void TestBody() override {}
  // Frames from a wrong answer until the next question takes presses, and the left edges
  // of the wrong button seen meanwhile.
  int FramesToNextQuestion(std::vector<float>& lefts) {
    SetBank("general", testing_game::TextQuestions(5));
    Load();
    StartGame();
    WaitUntilPressable();
    const int wrong = AnyWrong();
    // Found before the press and kept, so the same button is followed through the whole wait.
    Element& button = sim.CurrentScene().FindOperationButton("Answers", OpArg{wrong}, nullptr)->GetElement();
    Press(wrong);
    const std::uint64_t pressed = sim.Frame();
    // Answered stays true while the judged question is up, and the timer stands until the next one
    // opens. Both must have changed before the wait is over.
    while (controller->Answered || !controller->Timer.Running()) {
      lefts.push_back(button.layout.anchoredPosition.x);
      sim.Step();
      // A next question that never came would end the wait after ten seconds, with a count of 601,
      // instead of hanging the test.
      if (sim.Frame() - pressed > 600) break;
    }
    return static_cast<int>(sim.Frame() - pressed);
  }
};

TEST(ReducedMotionShake, AWrongAnswerShakesNotAndItsNextQuestionComesInTheSameFrame) {
  std::vector<float> moving, still;
  ReducedMotion normal;
  const int framesMoving = normal.FramesToNextQuestion(moving);
  ReducedMotion reduced;
  // Stored before the call below, because FramesToNextQuestion loads the game itself. That is also
  // why each run needs a fixture of its own.
  reduced.sim.prefs.SetInt(kReduceMotionKey, 1);
  const int framesStill = reduced.FramesToNextQuestion(still);
  EXPECT_EQ(framesStill, framesMoving) << "the game's timings do not change";
  // The distance between the furthest positions seen: 100, 108 and 92 give 108 - 92 = 16. An empty
  // list gives 0.
  auto spread = [](const std::vector<float>& xs) {
    float lo = xs.empty() ? 0 : xs[0], hi = lo;
    for (float x : xs) lo = std::min(lo, x), hi = std::max(hi, x);
    return hi - lo;
  };
  EXPECT_GT(spread(moving), 1.0f) << "a wrong answer shakes";
  EXPECT_EQ(spread(still), 0.0f) << "not with Reduce motion";
}

TEST_F(ReducedMotion, ThePlayButtonKeepsItsSizeWhileItsPulseRuns) {
  sim.prefs.SetInt(kReduceMotionKey, 1);
  Load();
  // Every frame of two seconds is checked, since a pulse passes through its resting size and a few
  // samples could miss it. The first frame off stops the test and prints its number.
  for (int i = 0; i < 2 * kSecond; ++i) {
    sim.Step();
    ASSERT_EQ(E("PlayButton").scale, (Vec3{1, 1, 1})) << i;
  }
}

class ReducedMotionWheel : public testing_game::RandomGame {};

TEST_F(ReducedMotionWheel, TheWheelStandsWhileTheNamesRunAndIsAtThePickInItsFrame) {
  sim.prefs.SetInt(kReduceMotionKey, 1);
  Load(6);
  OpenCategories();
  CategoryWheel& wheel = *E("CategoryWheel").Get<CategoryWheel>();
  for (int spin = 1; spin <= 5; ++spin) {
    SCOPED_TRACE(spin);
    const float before = wheel.Angle();
    spin == 1 ? Spin() : sim.Click("@RandomCategory");
    // Starts at 1 to count the frame of the click itself.
    int frames = 1;
    int turned = 0;
    while (!Shown("PlayButton")) {
      // Keeps the first frame in which the wheel had moved, 0 meaning none. The angle is looked at
      // only while PlayButton is hidden, so the jump in the frame that shows it is not counted.
      if (!turned && wheel.Angle() != before) turned = frames;
      sim.Step();
      ASSERT_LT(++frames, 200);
    }
    EXPECT_EQ(turned, 0) << "turned at frame " << turned << " of " << frames;
    // 144 frames of running names and the click's own make 145, well under the limit of 200 that
    // ends a spin which never finishes.
    EXPECT_EQ(frames, 6 * 4 * 6 + 1) << "the roulette's own timing";
    // Checked before another step, so the wheel must point at the pick in the very frame that
    // shows PlayButton.
    EXPECT_EQ(wheel.SegmentAtPointer(), controller->r);
    EXPECT_EQ(Text("CategoryName"), NameOf(controller->r));
    sim.Step();
    EXPECT_FALSE(wheel.Spinning());
  }
  EXPECT_EQ(wheel.Unforeseen(), 0);
}

}  // namespace
}  // namespace trivium

// A new player sets up the profile and settings, the game closes cleanly or is killed, and
// the next start finds everything as it was left.
#include "list_game_fixture.h"

namespace trivium::testing_game {
namespace {

constexpr int kFadeFrames = 30;

// One run of the game: the scene on a host of its own.
struct GameRun : ListGame {
  void TestBody() override {}
};

// What a restart reads: the values as they were at the last save.
void CarryOver(const MemoryPreferenceStore& from, MemoryPreferenceStore& to) {
  for (const auto& [key, value] : from.Saved()) {
    if (auto* i = std::get_if<std::int64_t>(&value)) to.SetInt(key, static_cast<int>(*i));
    if (auto* f = std::get_if<double>(&value)) to.SetFloat(key, static_cast<float>(*f));
    if (auto* s = std::get_if<std::string>(&value)) to.SetString(key, *s);
  }
}

TEST(MenuRestart, ASecondStartFindsTheNameAvatarAndSettingsOfTheFirst) {
  GameRun first;
  Demo1Controller& c1 = first.Load();
  first.sim.Click("ProfileButton");
  first.sim.Step(kFadeFrames);
  first.sim.Click("Username");
  for (int i = 0; i < 8; ++i) first.sim.PressKey(Key::Backspace);
  first.sim.TypeText("Zo\xC3\xAB");
  first.sim.PressKey(Key::Enter);
  first.sim.Click("ProfileAvatar");
  first.sim.Click("ProfileAvatar");
  first.sim.Click("BackButton");
  first.sim.Step(kFadeFrames);
  first.sim.Click("SettingsButton");
  first.sim.Step(kFadeFrames);
  first.sim.Click("SoundButton");
  first.sim.Click("VibrateButton");
  ASSERT_EQ(c1.ActiveAvatar, 2);
  first.sim.prefs.Save();  // the clean exit

  GameRun second;
  CarryOver(first.sim.prefs, second.sim.prefs);
  Demo1Controller& c2 = second.Load();
  EXPECT_EQ(second.E("Username").Get<TextInput>()->text, "Zo\xC3\xAB");
  EXPECT_EQ(c2.ActiveAvatar, 2);
  EXPECT_EQ(second.E("ProfileAvatar").Get<Picture>()->picture, c2.Avatars[2]);
  EXPECT_EQ(second.Text("SoundLabel"), "Sound OFF");
  EXPECT_EQ(second.E("SoundButton").Get<Picture>()->color, Color::Red());
  EXPECT_TRUE(second.sim.audio.Paused());
  EXPECT_EQ(second.Text("VibrateLabel"), "Vibration OFF");
  EXPECT_EQ(second.E("VibrateButton").Get<Picture>()->color, Color::Red());
  EXPECT_FALSE(c2.CanVibrate);
  // And the avatar goes on from where it was.
  second.sim.Click("ProfileButton");
  second.sim.Step(kFadeFrames);
  second.sim.Click("ProfileAvatar");
  EXPECT_EQ(c2.ActiveAvatar, 3);
}

TEST(MenuRestart, AKillRightAfterTheLastPressLosesNothingThePlayerSet) {
  // A phone ends a backgrounded game with a kill: no clean exit, no save of its own. What
  // the next start finds is what the store wrote out at the end of each frame.
  GameRun first;
  first.Load();
  first.sim.Click("ProfileButton");
  first.sim.Step(kFadeFrames);
  first.sim.Click("Username");
  first.sim.TypeText("!");
  first.sim.PressKey(Key::Enter);
  first.sim.Click("ProfileAvatar");
  first.sim.Click("BackButton");
  first.sim.Step(kFadeFrames);
  first.sim.Click("SettingsButton");
  first.sim.Step(kFadeFrames);
  first.sim.Click("SoundButton");
  first.sim.Click("VibrateButton");
  const std::string typed = first.E("Username").Get<TextInput>()->text;

  GameRun second;
  CarryOver(first.sim.prefs, second.sim.prefs);
  Demo1Controller& c2 = second.Load();
  EXPECT_EQ(second.E("Username").Get<TextInput>()->text, typed);
  EXPECT_EQ(c2.ActiveAvatar, 1);
  EXPECT_EQ(second.Text("SoundLabel"), "Sound OFF");
  EXPECT_EQ(second.Text("VibrateLabel"), "Vibration OFF");
}

}  // namespace
}  // namespace trivium::testing_game

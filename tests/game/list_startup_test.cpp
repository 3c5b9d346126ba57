// The start-up of the category-list scene: the stored profile and settings, the screens it
// shows, and the views the controller takes from the scene.
#include "list_game_fixture.h"

namespace trivium::testing_game {
namespace {

using StartUp = ListGame;

// On the home page GameOver is already true, since no game is running; code that waits for a game
// to begin watches for it to turn false.
TEST_F(StartUp, ShowsTheHomePageWithTheMenuFlagsSet) {
  Demo1Controller& c = Load();
  EXPECT_TRUE(Shown("MenuCanvas"));
  EXPECT_TRUE(Shown("Homepage"));
  EXPECT_FALSE(Shown("CategoryCanvas"));
  EXPECT_FALSE(Shown("GameCanvas"));
  EXPECT_FALSE(Shown("ScreenshotCanvas"));
  EXPECT_EQ(Text("TopBarText"), "Home");
  EXPECT_TRUE(c.isMenu);
  EXPECT_TRUE(c.GameOver);
  EXPECT_FALSE(c.Playing || c.CategoryShow || c.Paused);
  // The advert counter starts at its full interval rather than at zero.
  EXPECT_EQ(c.AdCount, c.AdFrequency);
  EXPECT_EQ(sim.clock.TimeScale(), 1.0f);
}

TEST_F(StartUp, FindsEveryCategoryButtonAlthoughTheCategoryScreenStartsHidden) {
  Demo1Controller& c = Load();
  // Fatal, because the next line indexes the list. Sixteen must be found while their screen is
  // inactive, so a search limited to visible elements would fail here.
  ASSERT_EQ(c.GameCategories.size(), 16u);
  EXPECT_EQ(c.GameCategories[0]->Name, "General Knowledge");
  EXPECT_FALSE(Shown("CategoryCanvas"));
}

// Each answer letter has a pair of labels, the long bar at index 0 and the short bar at 1, once
// for the live set and once for the copy. The label's parent must be the button of the same
// letter, so a crossed link between letters or sets is caught.
TEST_F(StartUp, TakesTheAnswerLabelsFromTheFirstChildOfEachButton) {
  Demo1Controller& c = Load();
  // Pointers to the controller's own members, so one loop can check all four letters; entry k
  // belongs to letter k.
  const std::array<std::array<Label*, 2>*, 4> live = {&c.AnswerA, &c.AnswerB, &c.AnswerC, &c.AnswerD};
  const std::array<std::array<Label*, 2>*, 4> copies = {&c.AnswervA, &c.AnswervB, &c.AnswervC, &c.AnswervD};
  const char* letters = "ABCD";
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(letters[k]);
    ASSERT_NE((*live[k])[0], nullptr);
    ASSERT_NE((*live[k])[1], nullptr);
    EXPECT_EQ((*live[k])[0]->GetElement().Parent()->Name(), std::string("Long") + letters[k]);
    EXPECT_EQ((*live[k])[1]->GetElement().Parent()->Name(), std::string("Short") + letters[k]);
    ASSERT_NE((*copies[k])[0], nullptr);
    EXPECT_EQ((*copies[k])[0]->GetElement().Parent()->Name(), std::string("LongSc") + letters[k]);
    EXPECT_EQ((*copies[k])[1]->GetElement().Parent()->Name(), std::string("ShortSc") + letters[k]);
  }
  EXPECT_EQ(c.LongBarScC->Name(), "LongScC");
  EXPECT_EQ(c.ShortBarScD->Name(), "ShortScD");
  EXPECT_EQ(c.SoundFX, c.GetElement().Get<SoundPlayer>());
}

// A stored value and the button state it must lead to, shared by the sound and vibration tests.
struct SettingCase {
  const char* name;
  std::optional<int> stored;
  const char* label;
  Color color;
  std::optional<int> after;  // what the store holds after start-up (nullopt: nothing written)
};

class SoundSetting : public ListGame, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(SoundSetting, ShowsTheStateAndPutsAnOddValueRight) {
  const auto& p = GetParam();
  // Stored before loading, because the setting is read in the controller's first frame.
  if (p.stored) sim.prefs.SetInt("Sound", *p.stored);
  Load();
  EXPECT_EQ(Text("SoundLabel"), p.label);
  EXPECT_EQ(E("SoundButton").Get<Picture>()->color, p.color);
  EXPECT_EQ(sim.audio.Paused(), std::string(p.label) == "Sound OFF");
  // A missing setting counts as on but is not written, so the store still has no such key
  // afterwards.
  EXPECT_EQ(sim.prefs.HasKey("Sound"), p.after.has_value());
  if (p.after) {
    EXPECT_EQ(sim.prefs.GetInt("Sound", -1), *p.after);
  }
}

// Any value other than 0 in these rows reads as on, and an odd one is normalised: a stored 7 is 1
// after start-up.
INSTANTIATE_TEST_SUITE_P(Values, SoundSetting,
                         ::testing::Values(SettingCase{"Missing", std::nullopt, "Sound ON", Color::Green(),
                                                       std::nullopt},
                                           SettingCase{"On", 1, "Sound ON", Color::Green(), 1},
                                           SettingCase{"Seven", 7, "Sound ON", Color::Green(), 1},
                                           SettingCase{"Off", 0, "Sound OFF", Color::Red(), 0}),
                         [](const auto& instance) { return std::string(instance.param.name); });

class VibrationSetting : public ListGame, public ::testing::WithParamInterface<SettingCase> {};

// The expected CanVibrate is taken from the label text, so the flag and the caption cannot drift
// apart. The -1 default below could not be mistaken for a stored 0 or 1.
TEST_P(VibrationSetting, ShowsTheStateAndSetsCanVibrate) {
  const auto& p = GetParam();
  if (p.stored) sim.prefs.SetInt("Vibration", *p.stored);
  Demo1Controller& c = Load();
  EXPECT_EQ(Text("VibrateLabel"), p.label);
  EXPECT_EQ(E("VibrateButton").Get<Picture>()->color, p.color);
  EXPECT_EQ(c.CanVibrate, std::string(p.label) == "Vibration ON");
  if (p.after) {
    EXPECT_EQ(sim.prefs.GetInt("Vibration", -1), *p.after);
  }
}

INSTANTIATE_TEST_SUITE_P(Values, VibrationSetting,
                         ::testing::Values(SettingCase{"Missing", std::nullopt, "Vibration ON", Color::Green(),
                                                       std::nullopt},
                                           SettingCase{"Three", 3, "Vibration ON", Color::Green(), 1},
                                           SettingCase{"Off", 0, "Vibration OFF", Color::Red(), 0}),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(StartUp, ShowsTheStoredNameAndDefaultsToUsername) {
  Load();
  // The stored default is the field's text.
  EXPECT_EQ(E("Username").Get<TextInput>()->text, "Username");
  EXPECT_EQ(E("Username").Get<TextInput>()->placeholder, "Username");
}

// The name is stored before loading, and must replace the default in the field's text.
TEST_F(StartUp, ShowsTheStoredName) {
  sim.prefs.SetString("Username", "Ada");
  Load();
  EXPECT_EQ(E("Username").Get<TextInput>()->text, "Ada");
}

// A stored avatar index and the index that must be shown for it.
struct AvatarCase {
  const char* name;
  int stored;
  int shown;
};

class StoredAvatar : public ListGame, public ::testing::WithParamInterface<AvatarCase> {};

// Both the picture and ActiveAvatar must hold the corrected index, so later code can use it on the
// avatar list without checking again.
TEST_P(StoredAvatar, ShowsTheStoredAvatarOrTheFirstWhenTheIndexIsOutOfRange) {
  sim.prefs.SetInt("Avatar", GetParam().stored);
  Demo1Controller& c = Load();
  ASSERT_EQ(c.Avatars.size(), 10u);
  EXPECT_EQ(E("ProfileAvatar").Get<Picture>()->picture, c.Avatars[static_cast<std::size_t>(GetParam().shown)]);
  EXPECT_EQ(c.ActiveAvatar, GetParam().shown);
}

// With ten avatars, 9 is the last valid index. 10 and -3 lie just past one end and below the
// other, and both fall back to 0 rather than to the nearest valid one.
INSTANTIATE_TEST_SUITE_P(Indexes, StoredAvatar,
                         ::testing::Values(AvatarCase{"First", 0, 0}, AvatarCase{"Last", 9, 9},
                                           AvatarCase{"PastTheEnd", 10, 0}, AvatarCase{"Negative", -3, 0}),
                         [](const auto& instance) { return std::string(instance.param.name); });

}  // namespace
}  // namespace trivium::testing_game

// The settings page of the category-list scene: the sound and vibration switches, what
// they store (without a save), what they do to the game's audio and to a wrong answer,
// and the links.
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "list_game_fixture.h"

namespace trivium::testing_game {
namespace {

constexpr int kFadeFrames = 30;

class Settings : public ListGame {
 protected:
  void OpenSettings() {
    sim.Click("SettingsButton");
    sim.Step(kFadeFrames);
  }
  void CloseSettings() {
    sim.Click("BackButton");
    sim.Step(kFadeFrames);
  }
  Color ColorOf(const std::string& button) { return E(button).Get<Picture>()->color; }
  // The player of the controller's own sound player, found by playing a clip on it.
  int PlayOnSoundFX() {
    controller->SoundFX->PlayOneShot(controller->CorrectSound);
    return sim.audio.Played().back().player;
  }
};

struct ToggleStep {
  int stored;
  const char* label;
  Color color;
  bool paused;
};

TEST_F(Settings, SoundGoesOffAndOnAgainWithLabelColourStoreAndTheGlobalPause) {
  Load();
  OpenSettings();
  const int player = PlayOnSoundFX();
  const ToggleStep steps[] = {{0, "Sound OFF", Color::Red(), true}, {1, "Sound ON", Color::Green(), false}};
  int stops = sim.audio.StopCount(player);
  for (const ToggleStep& s : steps) {
    SCOPED_TRACE(s.label);
    ASSERT_TRUE(controller->SoundFX->IsPlaying());
    sim.Click("SoundButton");
    EXPECT_EQ(sim.prefs.GetInt("Sound", -1), s.stored);
    // On disk by the end of the frame of the press, where a kill would find it.
    EXPECT_EQ(sim.prefs.Saved().at("Sound"), PrefValue{std::int64_t{s.stored}});
    EXPECT_EQ(Text("SoundLabel"), s.label);
    EXPECT_EQ(ColorOf("SoundButton"), s.color);
    EXPECT_EQ(sim.audio.Paused(), s.paused);
    EXPECT_EQ(sim.audio.StopCount(player), ++stops) << "the toggle did not stop the sound effect";
    EXPECT_FALSE(controller->SoundFX->IsPlaying());
    PlayOnSoundFX();
  }
}

TEST_F(Settings, AStoredSevenStartsOnIsRewrittenAsOneAndTheFirstToggleTurnsSoundOff) {
  sim.prefs.SetInt("Sound", 7);
  Load();
  EXPECT_EQ(sim.prefs.GetInt("Sound", -1), 1);
  EXPECT_EQ(Text("SoundLabel"), "Sound ON");
  OpenSettings();
  sim.Click("SoundButton");
  EXPECT_EQ(sim.prefs.GetInt("Sound", -1), 0);
  EXPECT_EQ(Text("SoundLabel"), "Sound OFF");
  EXPECT_TRUE(sim.audio.Paused());
}

TEST_F(Settings, TheStoredValueDecidesNotTheLabel) {
  Load();
  OpenSettings();
  sim.prefs.SetInt("Sound", 0);  // the label still says on
  sim.Click("SoundButton");
  EXPECT_EQ(sim.prefs.GetInt("Sound", -1), 1);
  EXPECT_EQ(Text("SoundLabel"), "Sound ON");
  EXPECT_FALSE(sim.audio.Paused());
}

TEST_F(Settings, SoundOffAtStartUpKeepsTheGamesClipsPausedUntilTurnedOn) {
  sim.prefs.SetInt("Sound", 0);
  SetBank("general", TextQuestions(3));
  Load();
  EXPECT_TRUE(sim.audio.Paused());
  StartGame();
  WaitUntilPressable();
  PressRight();  // the chime plays on a paused mixer: nobody hears it
  EXPECT_TRUE(sim.audio.Paused());
  controller->MainMenu();
  OpenSettings();
  sim.Click("SoundButton");
  EXPECT_FALSE(sim.audio.Paused());
}

TEST_F(Settings, VibrationGoesOffAndOnAgainWithLabelColourAndStoreSavedInItsFrame) {
  Load();
  OpenSettings();
  struct Step {
    int stored;
    const char* label;
    Color color;
    bool canVibrate;
  };
  const Step steps[] = {{0, "Vibration OFF", Color::Red(), false}, {1, "Vibration ON", Color::Green(), true}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.label);
    sim.Click("VibrateButton");
    EXPECT_EQ(sim.prefs.GetInt("Vibration", -1), s.stored);
    EXPECT_EQ(sim.prefs.Saved().at("Vibration"), PrefValue{std::int64_t{s.stored}});
    EXPECT_EQ(Text("VibrateLabel"), s.label);
    EXPECT_EQ(ColorOf("VibrateButton"), s.color);
    EXPECT_EQ(controller->CanVibrate, s.canVibrate);
  }
}

TEST_F(Settings, AWrongAnswerBuzzesOnlyWhileVibrationIsOn) {
  SetBank("general", TextQuestions(6));
  Load();
  OpenSettings();
  sim.Click("VibrateButton");  // off
  CloseSettings();
  StartGame();
  WaitUntilPressable();
  AnswerAndWaitForNext(false);
  EXPECT_EQ(sim.device.vibrations, 0);

  controller->MainMenu();
  OpenSettings();
  sim.Click("VibrateButton");  // on again
  CloseSettings();
  StartGame();
  WaitUntilPressable();
  AnswerAndWaitForNext(false);
  EXPECT_EQ(sim.device.vibrations, 1);
}

TEST_F(Settings, TheLinksOpenTheirAddressAndNothingElse) {
  Load();
  OpenSettings();
  const auto before = sim.prefs.All();
  sim.Click("PrivacyLink");
  sim.Click("HelpLink");
  ASSERT_EQ(sim.device.links.size(), 2u);
  EXPECT_EQ(sim.device.links[0], "pages/privacy.html");
  EXPECT_EQ(sim.device.links[1], "pages/help.html");
  EXPECT_EQ(Text("TopBarText"), "Settings");
  EXPECT_EQ(sim.prefs.All(), before);
}

TEST_F(Settings, TheLinkedPagesShipWithTheGameAndSayWhatThePlayerNeeds) {
  // Each link names a page of the game's own data, not a placeholder on the web; the
  // privacy statement says what is stored, where, and that nothing else leaves the machine.
  const std::pair<const char*, std::vector<const char*>> pages[] = {
      {"pages/privacy.html",
       {"What the game stores", "Where it is stored", "~/.local/share/trivium", "IndexedDB",
        "Only the downloads you start", "no adverts"}},
      {"pages/help.html", {"Keys", "Esc", "Playing offline", "pauses it too"}},
      // Every data set, picture set and font from elsewhere, with its licence and attribution.
      {"pages/licences.html",
       {"world-countries 5.1.0", "Open Database License", "Mohammed Le Doze", "flag-icons 7.5.0",
        "Panayiotis Lipiridis", "MIT License", "DejaVu", "Apache License"}},
  };
  for (const auto& [page, says] : pages) {
    SCOPED_TRACE(page);
    std::ifstream in(std::string(TRIVIUM_TEST_ASSETS) + "/" + page);
    ASSERT_TRUE(in) << "not in the game's data";
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* words : says) EXPECT_NE(text.find(words), std::string::npos) << words;
    EXPECT_EQ(text.find("example.org"), std::string::npos);
  }
}

TEST_F(Settings, TheTogglesTakeNoPressWhileThePageFadesIn) {
  Load();
  sim.Click("SettingsButton");
  sim.Step(kFadeFrames - 1);
  sim.Click("SoundButton");  // the 30th frame after the press: the fade ends after its input
  EXPECT_FALSE(sim.prefs.HasKey("Sound"));
  sim.Click("SoundButton");
  EXPECT_EQ(sim.prefs.GetInt("Sound", -1), 0);
}

}  // namespace
}  // namespace trivium::testing_game

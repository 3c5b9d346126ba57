// The menu of the random-category scene: its shorter page fade, and its profile page with
// the global level, the answers still needed, the progress bar and each category's share
// of right answers.
#include "list_game_fixture.h"
#include "variants/demo2_controller.h"
#include "variants/demo2_xml_downloader.h"

namespace trivium::testing_game {
namespace {

// The random game fades its pages over 0.4 s: 24 frames.
constexpr int kFadeFrames = 24;

// Loads the random-category scene on a simulated host and finds its controller. Unlike the list
// game's tests, these stand on a fixture of their own, as the controller is of another type. Each
// test gets a fresh host and so an empty store.
class RandomMenu : public ::testing::Test {
 protected:
  RandomMenu() { sim.resources.SetRoot(TRIVIUM_TEST_ASSETS); }

  // Runs one frame before handing the controller over, so a value that start-up should see has to
  // be in sim.prefs before this call.
  Demo2Controller& Load() {
    Scene& scene = sim.LoadScene(TRIVIUM_TEST_ASSETS "/scenes/random-category.json", GameKinds());
    controller = scene.FindAny<Demo2Controller>();
    EXPECT_NE(controller, nullptr);
    sim.Step();
    return *controller;
  }
  // A missing element is recorded as a failure and the root is returned in its place, so the
  // reference is valid and the message names what was looked for.
  Element& E(const std::string& target) {
    Element* e = sim.CurrentScene().Find(target);
    EXPECT_NE(e, nullptr) << "no element " << target;
    return e ? *e : sim.CurrentScene().Root();
  }
  std::string Text(const std::string& target) { return E(target).Get<Label>()->text; }
  Slider& Bar() { return *E("ProgressBar").Get<Slider>(); }
  void OpenProfile() {
    sim.Click("ProfileButton");
    sim.Step(kFadeFrames);
  }

  sim::SimHost sim;
  // Points into the scene that sim holds; null until Load() has run.
  Demo2Controller* controller = nullptr;
};

// Both pages run in one test, so the second round also shows that the first left the menu ready
// for use.
TEST_F(RandomMenu, FadesEachPageInAndOutOverFourTenthsOfASecond) {
  Load();
  FadeGroup& menu = *E("MenuCanvas").Get<FadeGroup>();
  for (const char* button : {"ProfileButton", "SettingsButton"}) {
    SCOPED_TRACE(button);
    sim.Click(button);
    // Each refused click also moves the game on by one frame, so the loop itself plays the fade.
    // The 24th click is still refused, as the fade ends after that frame's input, and touches are
    // back when the loop is done.
    for (int frame = 1; frame <= kFadeFrames; ++frame) {
      ASSERT_FALSE(menu.blocksRaycasts) << "touches back after " << frame << " frames";
      sim.Click("BackButton");  // refused until the fade has ended
      ASSERT_FALSE(controller->isMenu);
    }
    EXPECT_TRUE(menu.blocksRaycasts);
    sim.Click("BackButton");
    EXPECT_TRUE(controller->isMenu);
    EXPECT_EQ(Text("TopBarText"), "Home");
    // The title changed in the frame of the press, but the menu stays blocked for 23 more frames.
    // The 24th lets touches in again and hides the pages.
    sim.Step(kFadeFrames - 1);
    EXPECT_FALSE(menu.blocksRaycasts);
    sim.Step();
    EXPECT_TRUE(menu.blocksRaycasts);
    EXPECT_FALSE(E("ProfilePage").ActiveInHierarchy());
    EXPECT_FALSE(E("SettingsPage").ActiveInHierarchy());
  }
}

// An absent value differs from a stored 0: it leaves the key out of the store, so the controller's
// own defaults are tested.
struct ProgressCase {
  const char* name;
  std::optional<int> level;  // nothing stored when absent
  std::optional<int> correct;
  const char* levelText;
  const char* leftText;
  float barValue;
  float barMax;
};

class RandomProfile : public RandomMenu, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(RandomProfile, ShowsLevelAnswersLeftAndTheProgressBar) {
  const ProgressCase& p = GetParam();
  // Stored before Load(), and only when the case has a value. The expectations at the end use the
  // same defaults, level 1 and no right answers.
  if (p.level) sim.prefs.SetInt("Level", *p.level);
  if (p.correct) sim.prefs.SetInt("CorrectAnswers", *p.correct);
  Demo2Controller& c = Load();
  OpenProfile();
  EXPECT_EQ(Text("LevelText"), p.levelText);
  EXPECT_EQ(Text("CorrectAnswersLeft"), p.leftText);
  EXPECT_FLOAT_EQ(Bar().maxValue, p.barMax);
  EXPECT_FLOAT_EQ(Bar().value, p.barValue);
  EXPECT_FLOAT_EQ(Bar().minValue, 0);
  EXPECT_EQ(c.CurrentLevel, p.level.value_or(1));
  EXPECT_EQ(c.CorrectlyAnswered, p.correct.value_or(0));
}

// A level needs five right answers times its number, which is also the bar's maximum. Level 12
// needs 60, so 59 right answers leave 1, and the text then says "answer" in the singular. At level
// 2 with none given, all 10 are left.
INSTANTIATE_TEST_SUITE_P(
    Progress, RandomProfile,
    ::testing::Values(
        ProgressCase{"NeverPlayed", std::nullopt, std::nullopt, "Level 1", "5 correct answers to the next level", 0, 5},
        ProgressCase{"OneLeft", 1, 4, "Level 1", "1 correct answer to the next level", 4, 5},
        ProgressCase{"TwoLeft", 1, 3, "Level 1", "2 correct answers to the next level", 3, 5},
        ProgressCase{"LevelTwoFromNothing", 2, 0, "Level 2", "10 correct answers to the next level", 0, 10},
        ProgressCase{"HighLevel", 12, 59, "Level 12", "1 correct answer to the next level", 59, 60}),
    [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(RandomMenu, ShowsEachCategorysShareOfRightAnswersAsAWholePercent) {
  // Halves go away from zero; a category never played shows 0 %.
  sim.prefs.SetFloat("SciencePerformance", 66.67f);
  sim.prefs.SetFloat("HistoryPerformance", 100);
  // 2.5 and 12.5 are exact in binary, so they are true halves. Rounding halves to the even number
  // would give 2 and 12 instead of 3 and 13.
  sim.prefs.SetFloat("GeographyPerformance", 2.5f);
  sim.prefs.SetFloat("SportPerformance", 0.49f);
  sim.prefs.SetFloat("FlagsPerformance", 12.5f);
  Load();
  OpenProfile();
  EXPECT_EQ(Text("PerfGeneral"), "0 %");
  EXPECT_EQ(Text("PerfScience"), "67 %");
  EXPECT_EQ(Text("PerfHistory"), "100 %");
  EXPECT_EQ(Text("PerfGeography"), "3 %");
  EXPECT_EQ(Text("PerfSport"), "0 %");
  EXPECT_EQ(Text("PerfFlags"), "13 %");
}

TEST_F(RandomMenu, EveryCategoryRecordHasAPerformanceLabelOnTheProfilePage) {
  Demo2Controller& c = Load();
  // Without this check an empty list would pass, since the loop would have nothing to look at.
  ASSERT_FALSE(c.GameCategories.empty());
  for (auto* record : c.GameCategories) {
    ASSERT_NE(record->PerformanceText, nullptr) << record->Name;
    // The slash on both sides requires the label to lie below the profile page, not merely to have
    // a similar name.
    EXPECT_NE(record->PerformanceText->Path().find("/ProfilePage/"), std::string::npos) << record->Name;
  }
}

TEST_F(RandomMenu, SharesTheNameAvatarAndSwitchesOfTheListGame) {
  Demo2Controller& c = Load();
  OpenProfile();
  sim.Click("ProfileAvatar");
  EXPECT_EQ(c.ActiveAvatar, 1);
  EXPECT_EQ(sim.prefs.GetInt("Avatar", -1), 1);
  sim.Click("Username");
  // Eight is the length of the default name "Username". Presses beyond the text do nothing, so the
  // count also suits an empty field.
  for (int i = 0; i < 8; ++i) sim.PressKey(Key::Backspace);
  sim.TypeText("Grace");
  sim.PressKey(Key::Enter);
  EXPECT_EQ(sim.prefs.GetString("Username", "?"), "Grace");
  sim.Click("BackButton");
  // The way home has to fade out completely first, or the press on the settings button would be
  // refused.
  sim.Step(kFadeFrames);
  sim.Click("SettingsButton");
  sim.Step(kFadeFrames);
  // Nothing is stored for either switch, so both start on and one press turns each off. Sound
  // pauses the game's audio as a whole, while vibration only clears the controller's flag.
  sim.Click("SoundButton");
  sim.Click("VibrateButton");
  EXPECT_EQ(sim.prefs.GetInt("Sound", -1), 0);
  EXPECT_EQ(sim.prefs.GetInt("Vibration", -1), 0);
  EXPECT_TRUE(sim.audio.Paused());
  EXPECT_FALSE(c.CanVibrate);
}

// The rectangles are read straight after the press, with no wait, so the header has to be in place
// as soon as the category screen opens. Checking the bar's top as well as its height shows that
// its 200 units start at the screen's edge.
TEST_F(RandomMenu, TheCategoryHeaderIsPinnedToTheTopAtFullWidth) {
  Load();
  sim.Click("HomePlayButton");
  const ScreenRect header = E("CategoryHeader").WorldRect();
  EXPECT_FLOAT_EQ(header.x, 0);
  EXPECT_FLOAT_EQ(header.y, 0);
  EXPECT_FLOAT_EQ(header.w, 1080);
  const ScreenRect bar = E("CategoryTopBar").WorldRect();
  EXPECT_FLOAT_EQ(bar.y, 0);
  EXPECT_FLOAT_EQ(bar.h, 200);
  sim.Click("CategoryBackButton");
  EXPECT_TRUE(controller->isMenu);
}

}  // namespace
}  // namespace trivium::testing_game

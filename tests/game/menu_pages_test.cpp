// The menu's three pages on the category-list scene: what each page change shows at once,
// its cross-fade to the frame, and the touches the menu refuses while a fade runs.
#include "list_game_fixture.h"

namespace trivium::testing_game {
namespace {

// The list game fades its pages over half a second: 30 frames.
constexpr int kFadeFrames = 30;

class MenuPages : public ListGame {
 protected:
  void SetUp() override { Load(); }

  FadeGroup& Group(const std::string& target) { return *E(target).Get<FadeGroup>(); }
  bool MenuTakesTouches() { return Group("MenuCanvas").blocksRaycasts; }

  // What the top bar and the flags say about the page that is up.
  void ExpectPage(const std::string& title, bool home) {
    EXPECT_EQ(Text("TopBarText"), title);
    EXPECT_EQ(controller->isMenu, home);
    EXPECT_EQ(Shown("ProfileButton"), home);
    EXPECT_EQ(Shown("SettingsButton"), home);
    EXPECT_EQ(Shown("BackButton"), !home);
  }
};

struct PageCase {
  const char* name;
  const char* button;  // pressed on the home page
  const char* page;
  const char* title;
};

class EachPage : public MenuPages, public ::testing::WithParamInterface<PageCase> {};

TEST_P(EachPage, ChangesTitleAndButtonsAtOnceAndCrossFadesOverHalfASecond) {
  const PageCase& p = GetParam();
  sim.Click(p.button);
  // The frame of the press: the page is up and transparent, the top bar already changed.
  ExpectPage(p.title, false);
  EXPECT_TRUE(Shown(p.page));
  EXPECT_TRUE(Shown("Homepage")) << "the home page only fades, it is never hidden";
  EXPECT_FLOAT_EQ(Group(p.page).alpha, 0);
  EXPECT_FLOAT_EQ(Group("Homepage").alpha, 1);
  EXPECT_FALSE(MenuTakesTouches());

  sim.Step(kFadeFrames / 2);  // OutQuad at half time: three quarters of the way
  EXPECT_NEAR(Group(p.page).alpha, 0.75f, 1e-4);
  EXPECT_NEAR(Group("Homepage").alpha, 0.25f, 1e-4);

  sim.Step(kFadeFrames / 2 - 1);
  EXPECT_LT(Group(p.page).alpha, 1);
  EXPECT_FALSE(MenuTakesTouches());
  sim.Step();
  EXPECT_FLOAT_EQ(Group(p.page).alpha, 1);
  EXPECT_FLOAT_EQ(Group("Homepage").alpha, 0);
  EXPECT_TRUE(MenuTakesTouches());
  EXPECT_TRUE(Shown("Homepage"));
}

TEST_P(EachPage, BackFadesHomeAndHidesThePageOnlyWhenTheFadeEnds) {
  const PageCase& p = GetParam();
  sim.Click(p.button);
  sim.Step(kFadeFrames);
  sim.Click("BackButton");
  ExpectPage("Home", true);
  EXPECT_FALSE(MenuTakesTouches());

  sim.Step(kFadeFrames - 1);
  EXPECT_TRUE(Shown(p.page));
  EXPECT_GT(Group(p.page).alpha, 0);
  EXPECT_LT(Group("Homepage").alpha, 1);
  EXPECT_FALSE(MenuTakesTouches());
  sim.Step();
  EXPECT_FALSE(Shown("ProfilePage"));
  EXPECT_FALSE(Shown("SettingsPage"));
  EXPECT_FLOAT_EQ(Group(p.page).alpha, 0);
  EXPECT_FLOAT_EQ(Group("Homepage").alpha, 1);
  EXPECT_TRUE(MenuTakesTouches());
}

TEST_P(EachPage, RefusesEveryTouchUntilTheFadeHasEnded) {
  const PageCase& p = GetParam();
  sim.Click(p.button);
  // The fade ends in the 30th frame after the press, after that frame's input: a touch in
  // any of these frames lands on nothing.
  for (int frame = 1; frame <= kFadeFrames; ++frame) {
    sim.Click("BackButton");
    if (Text("TopBarText") != p.title) {
      ADD_FAILURE() << "the back button took a press " << frame << " frames after the page change";
      return;
    }
  }
  sim.Click("BackButton");
  ExpectPage("Home", true);
}

TEST_P(EachPage, TheHomePageRefusesTouchesUntilItHasFadedBackIn) {
  const PageCase& p = GetParam();
  sim.Click(p.button);
  sim.Step(kFadeFrames);
  sim.Click("BackButton");
  sim.Step(kFadeFrames - 1);
  sim.Click("PlayButton");  // the 30th frame: still fading
  EXPECT_FALSE(controller->CategoryShow);
  sim.Click("PlayButton");
  EXPECT_TRUE(controller->CategoryShow);
  EXPECT_TRUE(Shown("CategoryCanvas"));
}

INSTANTIATE_TEST_SUITE_P(Pages, EachPage,
                         ::testing::Values(PageCase{"Profile", "ProfileButton", "ProfilePage", "Profile"},
                                           PageCase{"Settings", "SettingsButton", "SettingsPage", "Settings"}),
                         [](const auto& instance) { return std::string(instance.param.name); });

TEST_F(MenuPages, BackKeyDuringTheFadeInEndsOnTheHomePageWithTheMenuBlockedUntilItsOwnFadeEnds) {
  sim.Click("ProfileButton");
  sim.Step(10);
  const float profileAlpha = Group("ProfilePage").alpha;
  sim.PressKey(Key::Back);  // the key is not blocked by the fade
  ExpectPage("Home", true);
  sim.Step();
  EXPECT_LT(Group("ProfilePage").alpha, profileAlpha) << "the fade-in was not stopped";

  // The profile's fade would have ended here and let touches back in.
  sim.Step(kFadeFrames - 12);
  EXPECT_FALSE(MenuTakesTouches());
  EXPECT_TRUE(Shown("ProfilePage"));
  // The fade home began in the frame of the key, 11 frames after the press.
  sim.Step(10);
  EXPECT_TRUE(Shown("ProfilePage"));
  EXPECT_FALSE(MenuTakesTouches());
  sim.Step();
  EXPECT_FALSE(Shown("ProfilePage"));
  EXPECT_FLOAT_EQ(Group("ProfilePage").alpha, 0);
  EXPECT_FLOAT_EQ(Group("Homepage").alpha, 1);
  EXPECT_TRUE(MenuTakesTouches());
}

TEST_F(MenuPages, APageRequestedWhileTheHomeFadeRunsStaysUp) {
  sim.Click("SettingsButton");
  sim.Step(kFadeFrames);
  sim.Click("BackButton");
  sim.Step(10);
  controller->ShowProfile();  // the home fade's end would hide both pages
  sim.Step(kFadeFrames);
  ExpectPage("Profile", false);
  EXPECT_TRUE(Shown("ProfilePage"));
  EXPECT_FALSE(Shown("SettingsPage")) << "the half-faded settings page would lie over the profile";
  EXPECT_FLOAT_EQ(Group("ProfilePage").alpha, 1);
  EXPECT_FLOAT_EQ(Group("Homepage").alpha, 0);
  EXPECT_TRUE(MenuTakesTouches());
  sim.Step(kFadeFrames);
  EXPECT_TRUE(Shown("ProfilePage"));
}

TEST_F(MenuPages, BackKeyOnAPageGoesHomeAndOnTheHomePageQuits) {
  sim.Click("SettingsButton");
  sim.Step(kFadeFrames);
  sim.PressKey(Key::Back);
  ExpectPage("Home", true);
  EXPECT_FALSE(sim.device.quit);
  sim.Step(kFadeFrames);
  sim.PressKey(Key::Back);
  EXPECT_TRUE(sim.device.quit);
}

TEST_F(MenuPages, ThePlayButtonPulsesAboutItsCentre) {
  const ScreenRect rest = E("PlayButton").WorldRect();
  sim.Step(kFadeFrames);  // part way into the shrink
  const ScreenRect pulsed = E("PlayButton").WorldRect();
  ASSERT_LT(pulsed.w, rest.w);
  EXPECT_NEAR(pulsed.x + pulsed.w / 2, rest.x + rest.w / 2, 0.01);
  EXPECT_NEAR(pulsed.y + pulsed.h / 2, rest.y + rest.h / 2, 0.01);
}

TEST_F(MenuPages, TheCategoryScreensHeaderSitsAtTheTopAtFullWidth) {
  sim.Click("PlayButton");
  const ScreenRect header = E("CategoryHeader").WorldRect();
  EXPECT_FLOAT_EQ(header.y, 0);
  EXPECT_FLOAT_EQ(header.x, 0);
  EXPECT_FLOAT_EQ(header.w, 1080);
  EXPECT_FLOAT_EQ(E("CategoryTopBar").WorldRect().h, 200);
  sim.Click("CategoryBackButton");
  EXPECT_TRUE(controller->isMenu);
}

}  // namespace
}  // namespace trivium::testing_game

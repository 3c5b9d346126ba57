// The desktop's simulated ad network with the real ad manager: adverts drawn over the
// scene, closed through the hit test as a finger would, and the no-fill paths a scene's
// SimulatedAdSettings opens.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "ads/admob_manager.h"
#include "ads/controller_ads.h"
#include "core/scene/scene.h"
#include "core/scene/ui.h"
#include "game/ads_fixture.h"
#include "platform/desktop/simulated_ads.h"
#include "support/sim/sim_host.h"

namespace trivium {
namespace {

using testing_ads::AdRegistry;

// The same values as the manager's two sample fields. The network labels adverts for them "Sample
// ad unit", which tests below read back.
constexpr const char* kSampleInterstitial = "ca-app-pub-3940256099942544/1033173712";
constexpr const char* kSampleBanner = "ca-app-pub-3940256099942544/6300978111";

// A game screen with one button under the adverts, and the manager.
std::string SceneText(const std::string& settings = "") {
  std::string text = R"({
    "scene": "ads",
    "elements": [
      { "name": "GameCanvas", "components": [ { "type": "Picture", "color": "#1E1B4B" } ],
        "children": [
          { "name": "MenuButton", "box": [340, 860, 400, 200],
            "components": [ { "type": "Picture" }, { "type": "Button" } ] } ] },
      { "name": "AdmobManager", "components": [ { "type": "AdmobManager" })";
  // The settings are one more component as JSON, joined by a comma to the manager's own element.
  // An empty string adds nothing, so the list stays valid and the network keeps its defaults.
  if (!settings.empty()) text += ", " + settings;
  text += R"( ] }
    ]
  })";
  return text;
}

class SimulatedNetwork : public ::testing::Test {
 protected:
  // The network is installed before any scene is loaded, so the first Load already attaches its
  // scene to it.
  SimulatedNetwork() {
    auto owned = std::make_unique<SimulatedAdNetwork>(sim.clock);
    network = owned.get();
    sim.UseAds(std::move(owned));
  }

  // May be called again within a test: the new scene replaces the old one, and scene and manager
  // are pointed at it. References returned by an earlier call must not be used after that.
  AdmobManager& Load(const std::string& settings = "") {
    scene = &sim.LoadSceneText(SceneText(settings), AdRegistry());
    sim.Step();
    manager = AdmobManager::instance.Get();
    return *manager;
  }

  Element* Find(const std::string& path) { return scene->Find(path); }
  bool Shown(const std::string& path) {
    // A missing element counts as not shown, so a false result alone does not tell a hidden advert
    // from a mistyped path.
    Element* e = Find(path);
    return e && e->ActiveInHierarchy();
  }

  // A press on the game's own button reaches it only when nothing covers it.
  int MenuPresses() {
    int presses = 0;
    Button* button = Find("/GameCanvas/MenuButton")->Get<Button>();
    const int id = button->AddListener([&] { ++presses; });
    const ScreenRect r = Find("/GameCanvas/MenuButton")->WorldRect();
    // Taps the middle of the button through the hit test. With the box [340, 860, 400, 200] that
    // is 340 + 200 = 540 across and 860 + 100 = 960 down.
    sim.Tap(r.x + r.w / 2, r.y + r.h / 2);
    // The listener holds a reference to the local counter, so it must be removed before this
    // returns. Removal also makes each call count from zero.
    button->RemoveListener(id);
    return presses;
  }

  AdmobManager& LoadedInterstitial() {
    AdmobManager& m = Load();
    m.RequestInterstitial(kSampleInterstitial);
    // Just past the default load time of about one second.
    sim.StepSeconds(1.1);
    EXPECT_EQ(m.InterstitialState(), "loaded");
    return m;
  }

  sim::SimHost sim;
  SimulatedAdNetwork* network = nullptr;
  Scene* scene = nullptr;
  AdmobManager* manager = nullptr;
};

TEST_F(SimulatedNetwork, PutsItsOverlayLastAtTheTopSoItDrawsOverEverything) {
  Load();
  ASSERT_NE(network->Overlay(), nullptr);
  const Element& root = scene->Root();
  // The last child of the root is drawn last and hit first, which is what puts the adverts above
  // the game.
  EXPECT_EQ(root.Child(root.ChildCount() - 1), network->Overlay());
  EXPECT_EQ(network->Overlay()->Name(), "AdOverlay");
  EXPECT_FALSE(Shown("/AdOverlay/Interstitial"));
  EXPECT_FALSE(Shown("/AdOverlay/Banner"));
  EXPECT_EQ(MenuPresses(), 1) << "an overlay with nothing on it lets presses through";
}

TEST_F(SimulatedNetwork, AnInterstitialLoadsAfterAboutOneSecondOfUnscaledTime) {
  AdmobManager& m = Load();
  sim.clock.SetTimeScale(0);  // a paused game does not hold up the network
  m.RequestInterstitial(kSampleInterstitial);
  sim.StepSeconds(0.9);
  EXPECT_EQ(m.InterstitialState(), "loading");
  // Brings the total to 0.9 + 0.2 = 1.1 seconds, so the load ends between the two checks even
  // though scaled time stands still.
  sim.StepSeconds(0.2);
  EXPECT_EQ(m.InterstitialState(), "loaded");
}

TEST_F(SimulatedNetwork, AShownInterstitialCoversTheScreenMarkedAsATestAndItsCloseButtonClosesIt) {
  AdmobManager& m = LoadedInterstitial();
  m.ShowInterstitial();
  sim.Step();

  ASSERT_TRUE(Shown("/AdOverlay/Interstitial"));
  const ScreenRect r = Find("/AdOverlay/Interstitial")->WorldRect();
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.y, 0);
  EXPECT_EQ(r.w, 1080);
  EXPECT_EQ(r.h, 1920);
  EXPECT_EQ(Find("/AdOverlay/Interstitial")->Get<Picture>()->color.a, 1)
      << "nothing of the game or the banner shows through";
  EXPECT_EQ(Find("/AdOverlay/Interstitial/TestBadge/Label")->Get<Label>()->text, "TEST ADVERT");
  EXPECT_EQ(Find("/AdOverlay/Interstitial/Card/Headline")->Get<Label>()->text, "Test advert");
  EXPECT_EQ(Find("/AdOverlay/Interstitial/Card/Reason")->Get<Label>()->text, "Sample ad unit");
  // The tap lands on the same spot as before, but the advert takes it and the count stays at zero.
  EXPECT_EQ(MenuPresses(), 0) << "the game underneath takes no presses while the advert is up";
  EXPECT_EQ(m.InterstitialState(), "showing");

  sim.Click("/AdOverlay/Interstitial/CloseButton");
  // The overlay disappears within the click, while the manager learns of it only through the
  // event. For the rest of this frame the two disagree.
  EXPECT_FALSE(Shown("/AdOverlay/Interstitial"));
  EXPECT_EQ(m.InterstitialState(), "showing") << "the closed event comes in the next frame";
  sim.Step();
  EXPECT_EQ(m.InterstitialState(), "destroyed");
  EXPECT_EQ(MenuPresses(), 1);
}

TEST_F(SimulatedNetwork, AShownInterstitialCoversTheBannerToo) {
  AdmobManager& m = LoadedInterstitial();
  m.RequestBanner(kSampleBanner);
  sim.StepSeconds(1.1);
  m.ShowInterstitial();
  sim.Step();
  ASSERT_TRUE(Shown("/AdOverlay/Banner"));
  ASSERT_TRUE(Shown("/AdOverlay/Interstitial"));
  // Later siblings draw over earlier ones and are hit first.
  const Element* overlay = network->Overlay();
  // Both start at zero, so a missing interstitial also fails the strict comparison below.
  std::size_t banner = 0, interstitial = 0;
  for (std::size_t i = 0; i < overlay->ChildCount(); ++i) {
    if (overlay->Child(i)->Name() == "Banner") banner = i;
    if (overlay->Child(i)->Name() == "Interstitial") interstitial = i;
  }
  EXPECT_GT(interstitial, banner);
}

TEST_F(SimulatedNetwork, VisitFiresLeavingTheApplicationAndOpensNothing) {
  AdmobManager& m = LoadedInterstitial();
  m.ShowInterstitial();
  sim.Step();

  sim.Click("/AdOverlay/Interstitial/Card/VisitButton");
  sim.Step();

  EXPECT_EQ(m.InterstitialState(), "destroyed");
  // The simulated visit reports that the player left, but no link is handed to the device.
  EXPECT_TRUE(sim.device.links.empty());
  sim.Step();
  EXPECT_FALSE(Shown("/AdOverlay/Interstitial"));
}

TEST_F(SimulatedNetwork, BackClosesAShownInterstitialAndTheGameDoesNotSeeIt) {
  AdmobManager& m = LoadedInterstitial();
  m.ShowInterstitial();
  sim.Step();

  sim.PressKey(Key::Back);
  // The network consumes the key press before the game can read it, so one press does not both
  // close the advert and act in the game.
  EXPECT_FALSE(sim.input.GetKeyDown(Key::Back));
  EXPECT_FALSE(Shown("/AdOverlay/Interstitial"));
  sim.Step();
  EXPECT_EQ(m.InterstitialState(), "destroyed");
}

TEST_F(SimulatedNetwork, ARequestWithTestDevicesIsMarkedSo) {
  AdmobManager& m = Load();
  // The mode is handed over before the request, which has to carry it. The unit used next is not a
  // sample one, so the label can come only from the test devices.
  HandOverTestMode(TestMethod::UseTestDevice, "", sim.log);
  m.RequestInterstitial("ca-app-pub-1111111111111111/2222222222");
  sim.StepSeconds(1.1);
  m.ShowInterstitial();
  sim.Step();
  EXPECT_EQ(Find("/AdOverlay/Interstitial/Card/Reason")->Get<Label>()->text, "Test device request");
}

TEST_F(SimulatedNetwork, TheBannerAppearsAlongTheBottomOnceLoaded) {
  AdmobManager& m = Load();
  m.RequestBanner(kSampleBanner);
  sim.Step();
  EXPECT_FALSE(Shown("/AdOverlay/Banner"));

  sim.StepSeconds(1.1);
  ASSERT_TRUE(Shown("/AdOverlay/Banner"));
  EXPECT_EQ(m.BannerState(), "on screen");
  const ScreenRect r = Find("/AdOverlay/Banner")->WorldRect();
  EXPECT_EQ(r.x, 0);
  EXPECT_EQ(r.w, 1080);
  EXPECT_EQ(r.h, 150);
  // The strip is 150 high and ends at the bottom edge, so it starts at 1920 - 150 = 1770, well
  // below the button's middle at 960.
  EXPECT_EQ(r.y + r.h, 1920);
  EXPECT_EQ(Find("/AdOverlay/Banner/Title")->Get<Label>()->text, "Test banner");
  EXPECT_EQ(Find("/AdOverlay/Banner/Reason")->Get<Label>()->text, "Sample ad unit");
  EXPECT_EQ(MenuPresses(), 1) << "the banner covers only the bottom strip";

  // Hiding takes a loaded banner off the screen; the frame after it lets the overlay follow.
  m.HideBanner();
  sim.Step();
  EXPECT_FALSE(Shown("/AdOverlay/Banner"));
}

TEST_F(SimulatedNetwork, ASceneWithFillRateZeroSeesTheNoFillPaths) {
  // A fill rate of zero makes both requests below fail, with this message and after half a second
  // instead of the default.
  AdmobManager& m = Load(R"({ "type": "SimulatedAdSettings", "fillRate": 0, "failMessage": "Nothing to show",
                              "loadSeconds": 0.5 })");
  m.RequestInterstitial(kSampleInterstitial);
  m.RequestBanner(kSampleBanner);
  sim.StepSeconds(0.4);
  EXPECT_EQ(m.InterstitialState(), "loading");

  // The total is now 0.4 + 0.2 = 0.6 seconds, past the 0.5 set above, and both failures have been
  // delivered and handled.
  sim.StepSeconds(0.2);
  EXPECT_EQ(m.InterstitialState(), "destroyed");
  EXPECT_EQ(m.BannerState(), "destroyed");
  EXPECT_TRUE(sim.log.Contains("HandleBannerFailedToLoad event received with message: Nothing to show"));
  EXPECT_FALSE(Shown("/AdOverlay/Banner"));
}

TEST_F(SimulatedNetwork, APlaceholderUnitFailsAsTheRealNetworkWould) {
  AdmobManager& m = Load();
  m.RequestBanner("INSERT_BANNER_AD_UNIT_ID_HERE");
  sim.StepSeconds(1.1);
  EXPECT_TRUE(sim.log.Contains("HandleBannerFailedToLoad event received with message: Invalid ad unit ID"));
  // Searches every line for the start of the unit's text: the failure must be logged by its
  // message without repeating the unit.
  for (const auto& line : sim.log.Lines()) {
    EXPECT_EQ(line.message.find("INSERT_BANNER"), std::string::npos) << "an ad unit reached the log: " << line.message;
  }
}

TEST_F(SimulatedNetwork, AnInstantFailureStillComesInALaterFrameNotInsideTheCall) {
  AdmobManager& m = Load(R"({ "type": "SimulatedAdSettings", "fillRate": 0, "loadSeconds": 0 })");
  m.RequestBanner(kSampleBanner);
  // Even with no load time the request returns before the failure is reported. The manager
  // attaches the banner's handler after LoadAd, so an immediate report would be lost.
  EXPECT_EQ(m.BannerState(), "loading");
  EXPECT_FALSE(sim.log.Contains("HandleBannerFailedToLoad event received with message: No fill"));
  sim.Step();
  // "No fill" is the message used when the settings give none.
  EXPECT_TRUE(sim.log.Contains("HandleBannerFailedToLoad event received with message: No fill"));
}

TEST_F(SimulatedNetwork, EndingTheSceneWithAdvertsUpLeavesTheNetworkUsableForTheNext) {
  AdmobManager& m = LoadedInterstitial();
  m.RequestBanner(kSampleBanner);
  m.ShowInterstitial();
  // Gives the banner time to load behind the shown interstitial, so the scene ends with both
  // adverts in use.
  sim.StepSeconds(1.1);

  // Loading again ends the first scene while its adverts are up; m belongs to that scene and is
  // not touched after this.
  AdmobManager& next = Load();
  // Load has repointed scene, so this checks that the overlay now sits in the new scene, again as
  // the last child.
  EXPECT_EQ(network->Overlay(), scene->Root().Child(scene->Root().ChildCount() - 1));
  EXPECT_FALSE(Shown("/AdOverlay/Interstitial"));
  EXPECT_FALSE(Shown("/AdOverlay/Banner"));
  next.RequestBanner(kSampleBanner);
  sim.StepSeconds(1.1);
  // A full request in the second scene shows that the network still loads and draws, not merely
  // that it survived the change.
  EXPECT_TRUE(Shown("/AdOverlay/Banner"));
}

}  // namespace
}  // namespace trivium

// The ad manager against the scripted SDK: what it asks of the SDK, in which order, and
// what it does with the events.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ads/admob_manager.h"
#include "core/scene/dump.h"
#include "core/scene/scene.h"
#include "core/scene/scene_file.h"
#include "game/ads_fixture.h"

namespace trivium {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing_ads::AdRegistry;
using testing_ads::AdsOnScriptedSdk;

// The two units differ, so a manager that mixed up the interstitial's unit and the banner's would
// fail the checks on LastID and LastBannerID.
constexpr const char* kUnit = "ca-app-pub-1111111111111111/2222222222";
constexpr const char* kBannerUnit = "ca-app-pub-1111111111111111/3333333333";

using AdmobManagerTest = AdsOnScriptedSdk;

TEST_F(AdmobManagerTest, StartsWithGooglesSampleUnitsNoTestModeAndNoAdverts) {
  AdmobManager& m = Manager();
  EXPECT_EQ(m.GoogleSampleTestID, "ca-app-pub-3940256099942544/1033173712");
  EXPECT_EQ(m.GoogleSampleBannerTestID, "ca-app-pub-3940256099942544/6300978111");
  EXPECT_EQ(m.TestMode, TestMethod::DisableTestMode);
  EXPECT_EQ(m.interstitial, nullptr);
  EXPECT_EQ(m.bannerAd, nullptr);
  EXPECT_EQ(m.InterstitialState(), "none");
  EXPECT_EQ(m.BannerState(), "none");
  // Manager() clears the record after the first frame, which also drops the scene's AttachScene.
  // This line therefore shows that reading the states makes no SDK call; that no advert was
  // created earlier rests on the two null handles above.
  EXPECT_THAT(sdk->Calls(), IsEmpty());
}

TEST_F(AdmobManagerTest, RequestingAnInterstitialAttachesTheThreeHandlersThenLoads) {
  AdmobManager& m = Manager();
  m.RequestInterstitial(kUnit);
  // ElementsAre fixes the order as well as the set: all three handlers are in place before LoadAd,
  // so no result of the load can arrive while one is missing.
  EXPECT_THAT(sdk->Calls(),
              ElementsAre(std::string("I1 = CreateInterstitial(") + kUnit + ")", "I1.OnAdFailedToLoad.Attach",
                          "I1.OnAdClosed.Attach", "I1.OnAdLeavingApplication.Attach", "I1.LoadAd()"));
  EXPECT_EQ(m.LastID, kUnit);
  EXPECT_EQ(m.InterstitialState(), "loading");
}

TEST_F(AdmobManagerTest, CheckStatusReplacesARequestThatIsStillLoading) {
  AdmobManager& m = Manager();
  m.RequestInterstitial(kUnit);
  sim.Step();
  // Drops the calls of the first request, so the list below holds only what CheckStatus does.
  sdk->ClearCalls();

  m.CheckStatus();

  // The old handlers come off before Destroy, and the replacement is created only after that, so
  // there are never two live interstitials here. Handles are numbered from one in order of
  // creation while InterstitialAt counts from zero, so I2 is InterstitialAt(1).
  EXPECT_THAT(
      sdk->Calls(),
      ElementsAre("I1.OnAdFailedToLoad.Detach", "I1.OnAdClosed.Detach", "I1.OnAdLeavingApplication.Detach",
                  "I1.Destroy", std::string("I2 = CreateInterstitial(") + kUnit + ")", "I2.OnAdFailedToLoad.Attach",
                  "I2.OnAdClosed.Attach", "I2.OnAdLeavingApplication.Attach", "I2.LoadAd()"));
  // The replaced one stays held no longer; the new one is the manager's.
  EXPECT_EQ(m.interstitial.get(), sdk->InterstitialAt(1));
  EXPECT_EQ(m.InterstitialState(), "loading");
}

TEST_F(AdmobManagerTest, CheckStatusKeepsALoadedInterstitial) {
  AdmobManager& m = Manager();
  m.RequestInterstitial(kUnit);
  sdk->LastInterstitial()->FinishLoading();
  // The frame lets the loaded result settle before the status is checked; a request still loading
  // would be replaced instead.
  sim.Step();
  sdk->ClearCalls();

  m.CheckStatus();

  EXPECT_THAT(sdk->Calls(), IsEmpty());
  EXPECT_EQ(sdk->InterstitialCount(), 1u);
  EXPECT_EQ(m.InterstitialState(), "loaded");
}

TEST_F(AdmobManagerTest, ShowInterstitialShowsOnlyALoadedOneAndOtherwiseRequestsAFreshOne) {
  AdmobManager& m = Manager();
  m.RequestInterstitial(kUnit);
  sim.Step();

  m.ShowInterstitial();  // still loading: nothing shown, a new request for the same unit
  // An advert that was not ready is given up, not kept to be shown later: it has no shows, it is
  // destroyed, and the second handle takes over its unit.
  EXPECT_EQ(sdk->InterstitialAt(0)->shows, 0);
  EXPECT_TRUE(sdk->InterstitialAt(0)->Destroyed());
  ASSERT_EQ(sdk->InterstitialCount(), 2u);
  EXPECT_EQ(sdk->LastInterstitial()->unit, kUnit);

  sdk->LastInterstitial()->FinishLoading();
  sim.Step();
  // This call takes the other branch: the second advert is loaded, so it is shown and the count
  // stays at two.
  m.ShowInterstitial();
  EXPECT_EQ(sdk->LastInterstitial()->shows, 1);
  EXPECT_EQ(sdk->InterstitialCount(), 2u);
  EXPECT_EQ(m.InterstitialState(), "showing");
}

// Each of the three interstitial events destroys the advert and requests nothing new.
class InterstitialEventTest : public AdsOnScriptedSdk, public ::testing::WithParamInterface<const char*> {};

// Runs once for each event name listed below. A failed advert is never shown, while closing and
// leaving first need a loaded advert on screen, yet all three must end in the same four calls.
TEST_P(InterstitialEventTest, DestroysTheInterstitialWithoutRequestingANewOne) {
  const std::string event = GetParam();
  AdmobManager& m = Manager();
  m.RequestInterstitial(kUnit);
  sim::ScriptedAds::Interstitial& ad = *sdk->LastInterstitial();
  if (event == "failed") {
    ad.FailToLoad("No fill");
  } else {
    ad.FinishLoading();
    sim.Step();
    m.ShowInterstitial();
    if (event == "closed") ad.Close();
    else ad.LeaveApplication();
  }
  // The shown cases have recorded more calls than the failed one by now; clearing them lets one
  // expectation serve all three. The event itself is still waiting for the next frame.
  sdk->ClearCalls();

  sim.Step();

  EXPECT_THAT(sdk->Calls(), ElementsAre("I1.OnAdFailedToLoad.Detach", "I1.OnAdClosed.Detach",
                                        "I1.OnAdLeavingApplication.Detach", "I1.Destroy"));
  EXPECT_EQ(m.InterstitialState(), "destroyed");
  // The destroyed handle stays held and reports not loaded.
  ASSERT_NE(m.interstitial, nullptr);
  EXPECT_FALSE(m.interstitial->IsLoaded());

  sim.StepSeconds(5);
  EXPECT_EQ(sdk->InterstitialCount(), 1u) << "nothing asks for a new advert until the next question or show";

  // A destroyed handle is not loaded, so CheckStatus requests again with the remembered unit; the
  // caller does not pass it a second time.
  m.CheckStatus();  // the next question
  ASSERT_EQ(sdk->InterstitialCount(), 2u);
  EXPECT_EQ(sdk->LastInterstitial()->unit, kUnit);
}

// These strings must match the comparisons in the test body. A name other than "failed" or
// "closed" would silently run the LeaveApplication case.
INSTANTIATE_TEST_SUITE_P(Events, InterstitialEventTest, ::testing::Values("failed", "closed", "leaving"));

TEST_F(AdmobManagerTest, EventsReachTheManagerInALaterFrameNeverInsideTheCall) {
  AdmobManager& m = Manager();
  m.RequestInterstitial(kUnit);
  sdk->LastInterstitial()->FailToLoad("No fill");
  EXPECT_EQ(m.InterstitialState(), "loading");
  // Comparing with a count taken here keeps the check independent of events delivered earlier.
  const int before = sdk->deliveredEvents;

  sim.Step();

  // Exactly one event is delivered, and the state changes in the same frame.
  EXPECT_EQ(sdk->deliveredEvents, before + 1);
  EXPECT_EQ(m.InterstitialState(), "destroyed");
}

TEST_F(AdmobManagerTest, ALateEventOfAReplacedInterstitialIsIgnored) {
  AdmobManager& m = Manager();
  m.RequestInterstitial(kUnit);
  sim::ScriptedAds::Interstitial& first = *sdk->LastInterstitial();
  m.CheckStatus();  // replaced while it loads
  sdk->LastInterstitial()->FinishLoading();
  // CheckStatus has already destroyed this advert and detached its handlers, though the scripted
  // handle still accepts the call. The late failure must not reach the second advert, which
  // finished loading before the same frame.
  first.FailToLoad("too late");
  sim.Step();

  EXPECT_EQ(m.InterstitialState(), "loaded");
  EXPECT_FALSE(sdk->LastInterstitial()->Destroyed());
}

TEST_F(AdmobManagerTest, RequestingABannerLoadsItAttachesItsHandlerAfterwardsAndLogs) {
  AdmobManager& m = Manager();
  m.RequestBanner(kBannerUnit);
  // Unlike the interstitial, the banner gets its handler after LoadAd. That works because the SDK
  // delivers events in a later frame; a failure raised inside LoadAd would find no handler.
  EXPECT_THAT(sdk->Calls(), ElementsAre(std::string("B1 = CreateBanner(") + kBannerUnit + ", SmartBanner, Bottom)",
                                        "B1.LoadAd()", "B1.OnAdFailedToLoad.Attach"));
  EXPECT_TRUE(sim.log.Contains("Banner requested"));
  EXPECT_EQ(m.LastBannerID, kBannerUnit);
  EXPECT_EQ(m.BannerState(), "loading");

  sdk->LastBanner()->FinishLoading();
  sim.Step();
  EXPECT_EQ(m.BannerState(), "on screen");
}

TEST_F(AdmobManagerTest, ABannerThatFailsIsLoggedWithTheMessageDestroyedAndNotRetried) {
  AdmobManager& m = Manager();
  m.RequestBanner(kBannerUnit);
  sdk->LastBanner()->FailToLoad("Network error");
  // The failure is raised but not yet delivered, so clearing here leaves only the manager's
  // reaction to it.
  sdk->ClearCalls();

  sim.Step();

  EXPECT_EQ(sim.log.Count("HandleBannerFailedToLoad event received with message: Network error"), 1);
  EXPECT_THAT(sdk->Calls(), ElementsAre("B1.OnAdFailedToLoad.Detach", "B1.Destroy"));
  EXPECT_EQ(m.BannerState(), "destroyed");
  // In thirty seconds of frames neither a second banner nor a second request line appears, so a
  // failed banner stays gone unless something asks for it.
  sim.StepSeconds(30);
  EXPECT_EQ(sdk->BannerCount(), 1u);
  EXPECT_EQ(sim.log.Count("Banner requested"), 1);
}

TEST_F(AdmobManagerTest, ShowBannerReplacesTheBannerAndHideBannerHidesIt) {
  AdmobManager& m = Manager();
  m.RequestBanner(kBannerUnit);
  sdk->LastBanner()->FinishLoading();
  sim.Step();

  m.HideBanner();
  EXPECT_EQ(sdk->LastBanner()->hides, 1);
  EXPECT_EQ(m.BannerState(), "hidden");
  EXPECT_TRUE(sim.log.Contains("Hide Banner Ad"));

  sdk->ClearCalls();
  // ShowBanner does not bring the hidden B1 back. It destroys B1 and requests B2 for the
  // remembered unit, so the banner has to load again before it can be seen.
  m.ShowBanner();
  EXPECT_THAT(sdk->Calls(), ElementsAre("B1.OnAdFailedToLoad.Detach", "B1.Destroy",
                                        std::string("B2 = CreateBanner(") + kBannerUnit + ", SmartBanner, Bottom)",
                                        "B2.LoadAd()", "B2.OnAdFailedToLoad.Attach"));
  EXPECT_EQ(m.BannerState(), "loading");
  // The request's line comes first, then the show's.
  const auto& lines = sim.log.Lines();
  // Guards the index below: size() is unsigned, so with fewer than two lines size() - 2 would wrap
  // round to a huge value.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2].message, "Banner requested");
  EXPECT_EQ(lines.back().message, "Show Banner Ad");
}

TEST_F(AdmobManagerTest, DisposalDestroysTheBannerBeforeTheInterstitial) {
  AdmobManager& m = Manager();
  m.RequestInterstitial(kUnit);
  m.RequestBanner(kBannerUnit);
  sdk->ClearCalls();

  // Destroying the element disposes of the manager at once; no frame runs before the calls are
  // checked.
  sim.CurrentScene().Destroy(m.GetElement());

  // The banner goes first although the interstitial was requested first, so the order is the
  // manager's own and not that of creation. DetachScene comes last, after both adverts are gone.
  EXPECT_THAT(sdk->Calls(),
              ElementsAre("B1.OnAdFailedToLoad.Detach", "B1.Destroy", "I1.OnAdFailedToLoad.Detach",
                          "I1.OnAdClosed.Detach", "I1.OnAdLeavingApplication.Detach", "I1.Destroy", "DetachScene"));
}

TEST_F(AdmobManagerTest, DisposalWithNoAdvertsTouchesNoAdvert) {
  AdmobManager& m = Manager();
  sim.CurrentScene().Destroy(m.GetElement());
  // Even with no adverts to destroy, the scene is still taken back from the SDK.
  EXPECT_THAT(sdk->Calls(), ElementsAre("DetachScene"));
}

TEST_F(AdmobManagerTest, TheDumpShowsTheAdvertsStatesAndUnits) {
  AdmobManager& m = Manager();
  m.RequestInterstitial(kUnit);
  m.RequestBanner(kBannerUnit);
  // Only the interstitial finishes loading, so the two state fields differ and a dump that swapped
  // them would fail.
  sdk->LastInterstitial()->FinishLoading();
  sim.Step();

  const nlohmann::json fields = DumpFields(m);
  EXPECT_EQ(fields["interstitial"], "loaded");
  EXPECT_EQ(fields["bannerAd"], "loading");
  EXPECT_EQ(fields["LastID"], kUnit);
  EXPECT_EQ(fields["LastBannerID"], kBannerUnit);
  EXPECT_EQ(fields["TestMode"], "DisableTestMode");
}

TEST(AdmobManagerScene, ASceneFileCannotSetTheManagersState) {
  sim::SimHost sim;
  // Uses the loader itself rather than the host's method of the same name, because the load is
  // meant to fail and its result carries the error text.
  auto loaded = LoadSceneText(R"({"scene": "ads", "elements": [
      { "name": "AdmobManager", "components": [ { "type": "AdmobManager", "LastID": "x" } ] } ]})",
                              "ads", sim.GetHost(), AdRegistry());
  // LastID is set by requests at run time; naming it in a scene file fails the whole load instead
  // of being ignored.
  ASSERT_FALSE(loaded.Ok());
  EXPECT_THAT(loaded.ErrorText(), ::testing::HasSubstr("LastID"));
}

// --- Registration ---------------------------------------------------------------------

using AdmobManagerRegistration = AdsOnScriptedSdk;

TEST_F(AdmobManagerRegistration, TheFirstManagerOfTheSceneRegistersAndASecondStaysUnregistered) {
  Scene& scene = sim.LoadSceneText(R"({"scene": "ads", "elements": [
      { "name": "First", "components": [ { "type": "AdmobManager" } ] },
      { "name": "Second", "components": [ { "type": "AdmobManager" } ] } ]})",
                                   AdRegistry());
  AdmobManager* first = scene.Find("First")->Get<AdmobManager>();
  AdmobManager* second = scene.Find("Second")->Get<AdmobManager>();
  // First stands earlier in the scene text and takes the registration; Second leaves it alone
  // instead of replacing it.
  EXPECT_EQ(AdmobManager::instance.Get(), first);
  EXPECT_NE(AdmobManager::instance.Get(), second);
  // Only the registered one hands the scene to the SDK.
  EXPECT_THAT(sdk->Calls(), ElementsAre("AttachScene"));
  EXPECT_EQ(sdk->attachedScene, &scene);
}

TEST_F(AdmobManagerRegistration, ADestroyedManagerCountsAsAbsent) {
  Scene& scene = sim.LoadSceneText(testing_ads::kOneManagerScene, AdRegistry());
  AdmobManager* first = AdmobManager::instance.Get();
  ASSERT_NE(first, nullptr);

  scene.Destroy(first->GetElement());
  sim.Step();
  // The registration reads as null once its manager is destroyed. The plain pointer first gets no
  // such treatment and must not be used from here on.
  EXPECT_EQ(AdmobManager::instance.Get(), nullptr);

  Element& later = scene.Root().AddChild("Later");
  AdmobManager& replacement = later.Add<AdmobManager>();  // awakes at once in a running scene
  // If the destroyed manager still counted as registered, this one would stay unregistered, as the
  // second manager of a scene does.
  EXPECT_EQ(AdmobManager::instance.Get(), &replacement);
}

TEST_F(AdmobManagerRegistration, TheManagerOfAnEndedSceneDoesNotBlockTheNextScene) {
  sim.LoadSceneText(testing_ads::kOneManagerScene, AdRegistry());
  sim.Step();
  Scene& next = sim.LoadSceneText(testing_ads::kOneManagerScene, AdRegistry());
  ASSERT_NE(AdmobManager::instance.Get(), nullptr);
  // Both scenes are built from the same text, so only the scene's address tells the new manager
  // from the old one.
  EXPECT_EQ(&AdmobManager::instance.Get()->GetScene(), &next);
  EXPECT_EQ(sdk->attachedScene, &next);
}

}  // namespace
}  // namespace trivium

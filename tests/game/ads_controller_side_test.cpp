// The controllers' side of the adverts: the test-mode hand-over and the requests each mode
// builds, the unit choices, and the pacing counter.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/admob_manager.h"
#include "ads/controller_ads.h"
#include "game/ads_fixture.h"

namespace trivium {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing_ads::AdsOnScriptedSdk;

// Checks the controllers' advert calls against a scripted SDK that records each advert, its unit
// and its requests. HandOverTestMode stores the mode and test id in the one AdmobManager, and the
// request calls that follow use both that state and the mode they are given, so the hand-over has
// to come first. Pacing is separate: the caller owns the counter, and InterstitialPacingPoint
// counts it down and turns to the manager only when the turn comes. Without a manager the calls do
// nothing except count and log a warning.
constexpr const char* kInterstitialUnit = "ca-app-pub-1111111111111111/2222222222";
constexpr const char* kBannerUnit = "ca-app-pub-1111111111111111/3333333333";
constexpr const char* kSampleInterstitial = "ca-app-pub-3940256099942544/1033173712";
constexpr const char* kSampleBanner = "ca-app-pub-3940256099942544/6300978111";

// One mode as the controller holds it, with what the manager and the SDK must hold afterwards.
struct TestModeCase {
  const char* name;
  TestMethod controllerMode;
  const char* controllerTestId;
  TestMethod managerMode;
  const char* managerTestId;  // the manager held "earlier-id" before the hand-over
  const char* interstitialUnit;
  const char* bannerUnit;
  // The exact list expected on both requests, order included; empty when the mode names no test
  // devices.
  std::vector<std::string> testDevices;
};

// Only UseTestDevice replaces the manager's id, even with an empty one, which then stands in the
// device list as an empty entry. In the last case the two sides differ: the hand-over puts the
// manager in sample mode, while the requests are given 7 itself, which is not the sample value,
// and so keep the game's own units.
const TestModeCase kTestModes[] = {
    {"UseTestDeviceWithAnId",
     TestMethod::UseTestDevice,
     "33BE2250B43518CCDA7DE426D04EE231",
     TestMethod::UseTestDevice,
     "33BE2250B43518CCDA7DE426D04EE231",
     kInterstitialUnit,
     kBannerUnit,
     {"SIMULATOR", "33BE2250B43518CCDA7DE426D04EE231"}},
    {"UseTestDeviceWithAnEmptyId",
     TestMethod::UseTestDevice,
     "",
     TestMethod::UseTestDevice,
     "",
     kInterstitialUnit,
     kBannerUnit,
     {"SIMULATOR", ""}},
    {"DisableTestMode",
     TestMethod::DisableTestMode,
     "ignored",
     TestMethod::DisableTestMode,
     "earlier-id",
     kInterstitialUnit,
     kBannerUnit,
     {}},
    {"UseGoogleSampleAdUnit",
     TestMethod::UseGoogleSampleAdUnit,
     "ignored",
     TestMethod::UseGoogleSampleAdUnit,
     "earlier-id",
     kSampleInterstitial,
     kSampleBanner,
     {}},
    {"AnyOtherValueCountsAsSampleUnits",
     static_cast<TestMethod>(7),
     "ignored",
     TestMethod::UseGoogleSampleAdUnit,
     "earlier-id",
     kInterstitialUnit,
     kBannerUnit,
     {}},
};

class TestModeHandOver : public AdsOnScriptedSdk, public ::testing::WithParamInterface<TestModeCase> {};

TEST_P(TestModeHandOver, SetsTheManagersModeAndBuildsTheRequestsOfThatMode) {
  const TestModeCase& c = GetParam();
  AdmobManager& m = Manager();
  // A value no case hands over, so an id left alone can be told from one overwritten.
  m.AdmobTestID = "earlier-id";

  HandOverTestMode(c.controllerMode, c.controllerTestId, sim.log);
  EXPECT_EQ(m.TestMode, c.managerMode);
  EXPECT_EQ(m.AdmobTestID, c.managerTestId);

  RequestStartUpBanner(c.controllerMode, kBannerUnit);
  RequestGameInterstitial(c.controllerMode, kInterstitialUnit);

  // The pointers are null when nothing was requested, so this is asserted before they are used.
  ASSERT_NE(sdk->LastBanner(), nullptr);
  ASSERT_NE(sdk->LastInterstitial(), nullptr);
  EXPECT_EQ(sdk->LastBanner()->unit, c.bannerUnit);
  EXPECT_EQ(sdk->LastInterstitial()->unit, c.interstitialUnit);
  ASSERT_EQ(sdk->LastBanner()->requests.size(), 1u);
  ASSERT_EQ(sdk->LastInterstitial()->requests.size(), 1u);
  // The request calls take no test id, so this list shows that the id reached them through the
  // manager.
  EXPECT_EQ(sdk->LastBanner()->requests[0].testDevices, c.testDevices);
  EXPECT_EQ(sdk->LastInterstitial()->requests[0].testDevices, c.testDevices);
}

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Modes, TestModeHandOver, ::testing::ValuesIn(kTestModes),
                         [](const auto& instance) { return std::string(instance.param.name); });

using SampleUnits = AdsOnScriptedSdk;

TEST_F(SampleUnits, ReRequestsStayOnTheSampleUnitBecauseLastIdHoldsIt) {
  AdmobManager& m = Manager();
  HandOverTestMode(TestMethod::UseGoogleSampleAdUnit, "", sim.log);
  // In sample mode the unit passed in is set aside, and LastID records the unit actually
  // requested.
  RequestGameInterstitial(TestMethod::UseGoogleSampleAdUnit, "INSERT_INTERSTITIAL_AD_UNIT_ID_HERE");
  EXPECT_EQ(m.LastID, kSampleInterstitial);

  // The check takes no unit, so the new request can only repeat LastID. Had LastID kept the unit
  // passed in above, the second advert would leave the sample unit.
  CheckInterstitialStatus();  // the first question comes before the advert has loaded

  ASSERT_EQ(sdk->InterstitialCount(), 2u);
  EXPECT_EQ(sdk->LastInterstitial()->unit, kSampleInterstitial);
  // The advert that is replaced must be destroyed, not merely dropped.
  EXPECT_TRUE(sdk->InterstitialAt(0)->Destroyed());
}

TEST(ControllerAdsWithoutManager, EveryCallDoesNothingAndTheHandOverWarnsOnce) {
  sim::SimHost sim;
  sim.Step();  // an empty scene: no manager
  ASSERT_EQ(AdmobManager::instance.Get(), nullptr);
  HandOverTestMode(TestMethod::UseTestDevice, "id", sim.log);
  RequestStartUpBanner(TestMethod::UseTestDevice, kBannerUnit);
  RequestGameInterstitial(TestMethod::UseTestDevice, kInterstitialUnit);
  CheckInterstitialStatus();
  // At 1 the turn is due, so the next call goes down the path that would use the manager, and the
  // counter returns to 2.
  int AdCount = 1;
  InterstitialPacingPoint(AdCount, 2);
  EXPECT_EQ(AdCount, 2) << "the counter still counts";
  // One line for all five calls: the hand-over warns, the others stay silent.
  ASSERT_EQ(sim.log.Lines().size(), 1u);
  EXPECT_EQ(sim.log.Lines()[0].level, LogLevel::Warning);
}

// --- Pacing ---------------------------------------------------------------------------

struct PacingCase {
  // Also the counter's starting value, so the first turn comes after this many points.
  int AdFrequency;
  // One letter per pacing point: 'g' a game over, 'f' a forfeit. Both count alike.
  const char* points;
  // Per point: whether that point's turn came ('X') or not ('.').
  const char* turns;
};

// With a frequency of 1 each point is a turn. With 3, seven points bring turns at the third and
// the sixth, wherever the forfeits fall.
const PacingCase kPacing[] = {
    {1, "gggfg", "XXXXX"}, {2, "gggg", ".X.X"},     {2, "gfgf", ".X.X"},
    {2, "fggf", ".X.X"},   {3, "gggggg", "..X..X"}, {3, "gffgfgg", "..X..X."},
};

class Pacing : public ::testing::TestWithParam<PacingCase> {};

TEST_P(Pacing, TheTurnComesAtEveryAdFrequencythPointAndTheCounterStartsOver) {
  const PacingCase& c = GetParam();
  int AdCount = c.AdFrequency;  // the controller's start-up
  std::string turns;
  // Only the number of letters matters here; the call is not told which kind of point it is.
  for (const char* p = c.points; *p; ++p) turns += CountPacingPoint(AdCount, c.AdFrequency) ? 'X' : '.';
  EXPECT_EQ(turns, c.turns);
}

INSTANTIATE_TEST_SUITE_P(Frequencies, Pacing, ::testing::ValuesIn(kPacing));

// The third call finds 1, takes the turn and writes 3 back at once, so the counter is never seen
// at 0.
TEST(PacingCounter, CountsDownThreeTwoOneWithAdFrequencyThree) {
  int AdCount = 3;
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    CountPacingPoint(AdCount, 3);
    seen.push_back(AdCount);
  }
  EXPECT_THAT(seen, ElementsAre(2, 1, 3, 2));
}

using PacingWithManager = AdsOnScriptedSdk;

TEST_F(PacingWithManager, TheSecondEndOfAGameShowsTheLoadedInterstitialWithTheDefaults) {
  // Called for its effect: it puts the manager in place that the calls below look for.
  Manager();
  const int AdFrequency = 2;
  int AdCount = AdFrequency;

  RequestGameInterstitial(TestMethod::UseGoogleSampleAdUnit, kInterstitialUnit);  // first game
  sdk->LastInterstitial()->FinishLoading();
  sim.Step();
  // The counter goes from 2 to 1, so even a loaded advert stays unshown.
  InterstitialPacingPoint(AdCount, AdFrequency);
  EXPECT_EQ(sdk->LastInterstitial()->shows, 0);
  EXPECT_EQ(AdCount, 1);

  // The counter is at 1, so this point takes the turn, shows the advert and sets the counter back
  // to 2.
  InterstitialPacingPoint(AdCount, AdFrequency);  // a forfeit of the second game
  EXPECT_EQ(sdk->LastInterstitial()->shows, 1);
  EXPECT_EQ(AdCount, 2);
}

TEST_F(PacingWithManager, ATurnWhoseInterstitialIsNotLoadedIsLostAndANewOneIsRequested) {
  Manager();
  int AdCount = 1;
  RequestGameInterstitial(TestMethod::DisableTestMode, kInterstitialUnit);
  // Forgets the recorded calls but not the adverts, so InterstitialAt(0) below is still the first
  // one.
  sdk->ClearCalls();

  InterstitialPacingPoint(AdCount, 3);

  // The counter starts over although nothing was shown, so the next turn is three points away, not
  // at the next point.
  EXPECT_EQ(AdCount, 3);
  EXPECT_EQ(sdk->InterstitialAt(0)->shows, 0);
  ASSERT_EQ(sdk->InterstitialCount(), 2u);
  EXPECT_EQ(sdk->LastInterstitial()->unit, kInterstitialUnit);
  // The replacement is only requested; it waits for a later turn.
  EXPECT_EQ(sdk->LastInterstitial()->shows, 0);
}

TEST_F(PacingWithManager, APointThatIsNotTheTurnAsksTheSdkNothing) {
  Manager();
  RequestGameInterstitial(TestMethod::DisableTestMode, kInterstitialUnit);
  sdk->ClearCalls();
  // One above the turn: this point only lowers the counter to 1. The calls of the request above
  // were cleared, so any call recorded now would come from the pacing point.
  int AdCount = 2;
  InterstitialPacingPoint(AdCount, 2);
  EXPECT_THAT(sdk->Calls(true), IsEmpty());
}

}  // namespace
}  // namespace trivium

// The adverts as the game's controllers drive them, on the shipped scenes with a scripted
// ad network: the test-device mode of the scene reaches every request the game makes, and an
// interstitial that failed to load is asked for again when the next question comes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "demo2_fixture.h"
#include "list_game_fixture.h"
#include "support/sim/scripted_ads.h"

namespace trivium::testing_game {
namespace {

using ::testing::ElementsAre;

constexpr const char* kDevice = "33BE2250B43518CCDA7DE426D04EE231";

// Adds the scripted network to the game fixture it is given. The base depends on the template
// parameter, so its members must be reached through this->; a bare sim would not be looked up
// there.
template <class Game>
struct WithScriptedAds : Game {
  WithScriptedAds() {
    auto scripted = std::make_unique<sim::ScriptedAds>(this->sim.clock);
    // The raw pointer is taken before ownership moves to the host, and it is good only as long as
    // the host keeps this network.
    sdk = scripted.get();
    this->sim.UseAds(std::move(scripted));
  }
  sim::ScriptedAds* sdk = nullptr;
};

using ListAds = WithScriptedAds<ListGame>;
using RandomAds = WithScriptedAds<RandomGame>;

TEST_F(ListAds, TheSceneTestDeviceReachesTheStartUpBannerAndTheGamesInterstitial) {
  SetBank("general", TextQuestions(3));
  Load([](Demo1Controller& c) {
    // Both fields are set in the Load callback, ahead of the start-up banner request that has to
    // carry them.
    c.TestMode = TestMethod::UseTestDevice;
    c.AdmobTestID = kDevice;
  });
  ASSERT_NE(sdk->LastBanner(), nullptr) << "start-up requests the banner";
  // Asserted rather than expected, because the next check indexes requests[0].
  ASSERT_EQ(sdk->LastBanner()->requests.size(), 1u);
  EXPECT_THAT(sdk->LastBanner()->requests[0].testDevices, ElementsAre("SIMULATOR", kDevice));
  EXPECT_EQ(sdk->LastBanner()->unit, controller->BannerAdUnitId);

  PickCategory("General");
  ASSERT_NE(sdk->LastInterstitial(), nullptr) << "the game start requests the interstitial";
  EXPECT_EQ(sdk->LastInterstitial()->unit, controller->InterstitialAdUnitId);
  EXPECT_THAT(sdk->LastInterstitial()->requests.at(0).testDevices, ElementsAre("SIMULATOR", kDevice));
}

TEST_F(RandomAds, TheSceneTestDeviceReachesTheGamesInterstitialAndNoBannerIsAskedFor) {
  SetAllBanks(TextQuestions(3));
  Load(1, [](Demo2Controller& c) {
    c.TestMode = TestMethod::UseTestDevice;
    c.AdmobTestID = kDevice;
  });
  // Checked right after loading, before any menu is opened, so it speaks for start-up.
  EXPECT_EQ(sdk->BannerCount(), 0u);
  OpenCategories();
  sim.Click("@PlayGame");
  ASSERT_NE(sdk->LastInterstitial(), nullptr);
  EXPECT_THAT(sdk->LastInterstitial()->requests.at(0).testDevices, ElementsAre("SIMULATOR", kDevice));
}

TEST_F(ListAds, AnInterstitialThatFailedToLoadIsAskedForAgainAtTheNextQuestion) {
  SetBank("general", TextQuestions(3));
  Load([](Demo1Controller& c) { c.TestMode = TestMethod::DisableTestMode; });
  StartGame();
  WaitUntilPressable();
  sim::ScriptedAds::Interstitial* failing = sdk->LastInterstitial();
  ASSERT_NE(failing, nullptr);
  failing->FailToLoad("No fill");
  sim.Step(2);  // the failure arrives with a later frame's poll
  EXPECT_TRUE(failing->Destroyed());
  // Taken after the failure has been handled, so before + 1 further down counts the retry alone.
  const std::size_t before = sdk->InterstitialCount();
  sim.Step(30);
  EXPECT_EQ(sdk->InterstitialCount(), before) << "nothing asks for one before the next question";

  // The right answer leads to the next question, whose status check finds a destroyed interstitial
  // and asks for exactly one more.
  AnswerAndWaitForNext(true);
  ASSERT_EQ(sdk->InterstitialCount(), before + 1) << "the next question's status check asked again";
  EXPECT_EQ(sdk->LastInterstitial()->unit, controller->InterstitialAdUnitId);
  EXPECT_EQ(sdk->LastInterstitial()->requests.size(), 1u);
  // With test mode disabled the retry carries no test devices at all, not even the SIMULATOR
  // entry.
  EXPECT_TRUE(sdk->LastInterstitial()->requests[0].testDevices.empty());
}

}  // namespace
}  // namespace trivium::testing_game

// The shipped category-list game with the desktop's simulated ad network, played as a new
// player would with the scene's defaults: the test banner along the bottom, and a test
// interstitial at every second finished game that the player closes.
#include <gtest/gtest.h>

#include <memory>

#include "ads/admob_manager.h"
#include "game/list_game_fixture.h"
#include "mobile/ad_sdk.h"
#include "platform/desktop/simulated_ads.h"

namespace trivium {
namespace {

class ListGameAds : public testing_game::ListGame {
 protected:
  ListGameAds() {
    auto owned = std::make_unique<SimulatedAdNetwork>(sim.clock);
    network = owned.get();
    sim.UseAds(std::move(owned));
  }

  // Answers every question of the running game right, until it is over.
  void PlayToTheEnd(int questions) {
    for (int i = 1; i < questions; ++i) AnswerAndWaitForNext(true);
    PressRight();
    sim.StepUntil([&] { return controller->GameOver; }, 10);
  }

  bool InterstitialUp() { return Shown("/AdOverlay/Interstitial"); }

  SimulatedAdNetwork* network = nullptr;
};

TEST_F(ListGameAds, ANewPlayerSeesTheBannerAndATestInterstitialEverySecondFinishedGame) {
  SetBank("general", testing_game::TextQuestions(2));
  Load();
  sim.StepSeconds(1.1);

  ASSERT_TRUE(Shown("/AdOverlay/Banner"));
  const ScreenRect banner = E("/AdOverlay/Banner").WorldRect();
  EXPECT_EQ(banner.y + banner.h, 1920);
  EXPECT_EQ(Text("/AdOverlay/Banner/Reason"), "Sample ad unit");

  StartGame();
  PlayToTheEnd(2);
  sim.StepSeconds(1);
  EXPECT_FALSE(InterstitialUp()) << "the first finished game shows no advert";

  sim.Click("RestartButton");
  WaitForOpenQuestion();
  PlayToTheEnd(2);
  sim.Step();
  ASSERT_TRUE(InterstitialUp()) << "the second finished game shows the interstitial";
  EXPECT_EQ(Text("/AdOverlay/Interstitial/Card/Reason"), "Sample ad unit");

  sim.Click("/AdOverlay/Interstitial/CloseButton");
  sim.Step();
  EXPECT_FALSE(InterstitialUp());
  EXPECT_EQ(AdmobManager::instance->InterstitialState(), "destroyed");
  EXPECT_TRUE(Shown("RestartButton")) << "the game-over panel is back under the closed advert";
}

// The game as it ships on the desktop and the page: no advert network, so every request is
// answered with no fill. The banner's failure is logged once and never retried, no
// interstitial ever loads or shows, and the pacing counter runs on as for adverts that fail.
class ListGameWithoutAdverts : public testing_game::ListGame {
 protected:
  ListGameWithoutAdverts() {
    auto owned = std::make_unique<NoFillAdSdk>();
    sdk = owned.get();
    sim.UseAds(std::move(owned));
  }

  void PlayToTheEnd(int questions) {
    for (int i = 1; i < questions; ++i) AnswerAndWaitForNext(true);
    PressRight();
    sim.StepUntil([&] { return controller->GameOver; }, 10);
  }

  int BannerFailures() {
    return sim.log.Count("HandleBannerFailedToLoad event received with message: " +
                         std::string(NoFillAdSdk::kNoFillMessage));
  }

  NoFillAdSdk* sdk = nullptr;
};

TEST_F(ListGameWithoutAdverts, TheBannerFailsOnceInTheNextFrameAndIsNeverAskedForAgain) {
  SetBank("general", testing_game::TextQuestions(2));
  Load();
  AdmobManager& ads = *AdmobManager::instance.Get();
  EXPECT_EQ(ads.BannerState(), "loading") << "requested at start-up, answered in a later frame";
  EXPECT_EQ(BannerFailures(), 0);
  sim.Step();
  EXPECT_EQ(ads.BannerState(), "destroyed");
  EXPECT_EQ(BannerFailures(), 1);

  StartGame();
  PlayToTheEnd(2);
  sim.StepSeconds(30);
  EXPECT_EQ(BannerFailures(), 1) << "a banner that failed is not requested again";
  EXPECT_EQ(sim.CurrentScene().Find("/AdOverlay"), nullptr) << "nothing of an advert is drawn";
}

TEST_F(ListGameWithoutAdverts, NoInterstitialEverShowsAndThePacingCounterRunsOnAsForFailedAdverts) {
  SetBank("general", testing_game::TextQuestions(2));
  Load();
  ASSERT_EQ(controller->AdCount, 2);
  AdmobManager& ads = *AdmobManager::instance.Get();

  // Each game: PlayGame's request, one per question shown (CheckStatus), each failing a
  // frame later; the end of the game counts the pacing down or, on its turn, asks for an
  // advert that is not there and starts the count over.
  const int expectedCounts[] = {1, 2, 1, 2};
  for (int game = 0; game < 4; ++game) {
    SCOPED_TRACE(game);
    if (game == 0) {
      StartGame();
    } else {
      sim.Click("RestartButton");
      WaitForOpenQuestion();
    }
    sim.Step(2);
    EXPECT_EQ(ads.InterstitialState(), "destroyed") << "the question's request failed with no fill";
    PlayToTheEnd(2);
    EXPECT_EQ(controller->AdCount, expectedCounts[game]);
    sim.StepSeconds(2);
    EXPECT_NE(ads.InterstitialState(), "loaded");
    EXPECT_NE(ads.InterstitialState(), "showing");
    EXPECT_TRUE(Shown("RestartButton")) << "the game-over panel stays uncovered";
  }
  EXPECT_GE(sdk->AnsweredLoads(), 1 + 4 * 2) << "the banner, and each game's questions each asked anew";
}

}  // namespace
}  // namespace trivium

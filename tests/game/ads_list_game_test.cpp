// The shipped category-list game with the desktop's simulated ad network, played as a new
// player would with the scene's defaults: the test banner along the bottom, and a test
// interstitial at every second finished game that the player closes.
#include <gtest/gtest.h>

#include <memory>

#include "ads/admob_manager.h"
#include "game/list_game_fixture.h"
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

}  // namespace
}  // namespace trivium

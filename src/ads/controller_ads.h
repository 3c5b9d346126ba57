#pragma once
// The game controller's side of the adverts, in one place so that Demo1Controller and
// Demo2Controller make the same calls. Each controller keeps its own fields
// (InterstitialAdUnitId, BannerAdUnitId, AdFrequency, AdCount, TestMode, AdmobTestID) and
// passes them in; the functions reach the scene's manager through AdmobManager::instance.
// A scene without a live manager shows no adverts: every call then does nothing (the
// pacing counter still counts), and the game never waits for an advert.
//
// Where the controllers call them:
//   start-up, step 1            AdCount = AdFrequency;            (the controller itself)
//   start-up, step 2            HandOverTestMode(TestMode, AdmobTestID, GetHost().log);
//   start-up, last step         RequestStartUpBanner(TestMode, BannerAdUnitId);   category-list game only
//   PlayGame, after the source routine is started
//                               RequestGameInterstitial(TestMode, InterstitialAdUnitId);
//   NextQuestion, first step    CheckInterstitialStatus();
//   checkLives, when GameOver is set at its end, after the game-over texts,
//   and ForfeitGame before MainMenu
//                               InterstitialPacingPoint(AdCount, AdFrequency);
#include <string>

#include "ads/test_method.h"

namespace trivium {

class AdmobManager;
class Log;

// The manager's test mode for the controller's: UseTestDevice stays, DisableTestMode
// stays, anything else is UseGoogleSampleAdUnit.
TestMethod ManagerTestModeFor(TestMethod controllerTestMode);

// Hands the controller's test mode to the manager: in UseTestDevice mode also the test
// device identifier; in the other modes the manager's AdmobTestID is left as it is.
void HandOverTestMode(AdmobManager& manager, TestMethod TestMode, const std::string& AdmobTestID);
// The same with the scene's manager; logs a warning when the scene has none.
void HandOverTestMode(TestMethod TestMode, const std::string& AdmobTestID, Log& log);

// The unit a request passes: Google's sample unit held by the manager in
// UseGoogleSampleAdUnit mode, the controller's own unit otherwise.
const std::string& InterstitialUnitFor(const AdmobManager& manager, TestMethod TestMode,
                                       const std::string& InterstitialAdUnitId);
const std::string& BannerUnitFor(const AdmobManager& manager, TestMethod TestMode, const std::string& BannerAdUnitId);

// The manager's RequestBanner / RequestInterstitial with the unit chosen above.
void RequestStartUpBanner(TestMethod TestMode, const std::string& BannerAdUnitId);
void RequestGameInterstitial(TestMethod TestMode, const std::string& InterstitialAdUnitId);
// The manager's CheckStatus: a fresh request when the interstitial is not loaded.
void CheckInterstitialStatus();

// The pacing counter, one pacing point (the end of a game, or a forfeit): when AdCount is
// 1 or less it is this point's turn, AdCount starts over at AdFrequency and true is
// returned; otherwise AdCount counts down and false is returned.
bool CountPacingPoint(int& AdCount, int AdFrequency);
// One pacing point with the scene's manager: on its turn, ShowInterstitial. A turn whose
// interstitial is not loaded is lost (the manager requests a new one instead).
void InterstitialPacingPoint(int& AdCount, int AdFrequency);

}  // namespace trivium

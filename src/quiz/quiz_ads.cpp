// The controller's hand-offs to the ad manager, all through the ads folder's helpers so
// both variants make exactly the same calls.
#include "ads/controller_ads.h"
#include "core/services/host.h"
#include "quiz/quiz_controller.h"

namespace trivium {

void QuizController::HandTestModeToAds() { HandOverTestMode(TestMode, AdmobTestID, GetHost().log); }

void QuizController::RequestInterstitialForGame() { RequestGameInterstitial(TestMode, InterstitialAdUnitId); }

void QuizController::CheckAdStatus() { CheckInterstitialStatus(); }

void QuizController::AdPacing() { InterstitialPacingPoint(AdCount, AdFrequency); }

void QuizController::RequestBannerAd(const std::string& bannerUnit) { RequestStartUpBanner(TestMode, bannerUnit); }

}  // namespace trivium

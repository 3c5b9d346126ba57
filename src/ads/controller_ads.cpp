/*
 * Turns a controller's test mode and ad units into calls on the live manager, which is looked up
 * again for each call. The mode must be handed over before the first request, because the manager
 * reads it while building one. The pacing count stays in the caller's variable, changed through a
 * reference.
 */
#include "ads/controller_ads.h"

#include "ads/admob_manager.h"
#include "core/log.h"

namespace trivium {

TestMethod ManagerTestModeFor(TestMethod controllerTestMode) {
  if (controllerTestMode == TestMethod::UseTestDevice) return TestMethod::UseTestDevice;
  if (controllerTestMode == TestMethod::DisableTestMode) return TestMethod::DisableTestMode;
  return TestMethod::UseGoogleSampleAdUnit;
}

void HandOverTestMode(AdmobManager& manager, TestMethod TestMode, const std::string& AdmobTestID) {
  manager.TestMode = ManagerTestModeFor(TestMode);
  // BuildRequest reads the identifier in this mode only, so the others can leave it stale.
  if (manager.TestMode == TestMethod::UseTestDevice) manager.AdmobTestID = AdmobTestID;
}

void HandOverTestMode(TestMethod TestMode, const std::string& AdmobTestID, Log& log) {
  AdmobManager* manager = AdmobManager::instance.Get();
  if (!manager) {
    log.Warning("The scene has no AdmobManager: no adverts will be shown");
    return;
  }
  HandOverTestMode(*manager, TestMode, AdmobTestID);
}

// The result refers to the manager's member or to the argument itself, so it must not outlive
// either.
const std::string& InterstitialUnitFor(const AdmobManager& manager, TestMethod TestMode,
                                       const std::string& InterstitialAdUnitId) {
  return TestMode == TestMethod::UseGoogleSampleAdUnit ? manager.GoogleSampleTestID : InterstitialAdUnitId;
}

const std::string& BannerUnitFor(const AdmobManager& manager, TestMethod TestMode, const std::string& BannerAdUnitId) {
  return TestMode == TestMethod::UseGoogleSampleAdUnit ? manager.GoogleSampleBannerTestID : BannerAdUnitId;
}

void RequestStartUpBanner(TestMethod TestMode, const std::string& BannerAdUnitId) {
  AdmobManager* manager = AdmobManager::instance.Get();
  if (!manager) return;
  // A copy: the request may replace what the reference points into.
  const std::string unit = BannerUnitFor(*manager, TestMode, BannerAdUnitId);
  manager->RequestBanner(unit);
}

void RequestGameInterstitial(TestMethod TestMode, const std::string& InterstitialAdUnitId) {
  AdmobManager* manager = AdmobManager::instance.Get();
  if (!manager) return;
  const std::string unit = InterstitialUnitFor(*manager, TestMode, InterstitialAdUnitId);
  manager->RequestInterstitial(unit);
}

void CheckInterstitialStatus() {
  if (AdmobManager* manager = AdmobManager::instance.Get()) manager->CheckStatus();
}

// With AdFrequency 3 and AdCount 3, the calls leave 2, then 1, then return true and restore 3:
// every third point is a turn. A frequency of 1 or less makes each point after a reset a turn.
bool CountPacingPoint(int& AdCount, int AdFrequency) {
  if (AdCount > 1) {
    --AdCount;
    return false;
  }
  AdCount = AdFrequency;
  return true;
}

void InterstitialPacingPoint(int& AdCount, int AdFrequency) {
  // Counting comes before the lookup, so a turn without a manager is spent, not saved.
  if (!CountPacingPoint(AdCount, AdFrequency)) return;
  if (AdmobManager* manager = AdmobManager::instance.Get()) manager->ShowInterstitial();
}

}  // namespace trivium

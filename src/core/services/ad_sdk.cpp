/*
 * Hands out adverts whose load, show, hide and destroy calls do nothing and which fire no events,
 * so a caller waiting for an interstitial to load keeps seeing it as not loaded.
 */
#include "core/services/ad_sdk.h"

namespace trivium {
namespace {

class NullInterstitial final : public InterstitialAd {
 public:
  void LoadAd(const AdRequest&) override {}
  bool IsLoaded() const override { return false; }
  void Show() override {}
  void Destroy() override {}
};

// IsLoaded is inherited and answers false.
class NullBanner final : public BannerView {
 public:
  void LoadAd(const AdRequest&) override {}
  void Hide() override {}
  void Destroy() override {}
};

}  // namespace

std::shared_ptr<InterstitialAd> NullAdSdk::CreateInterstitial(const std::string&) {
  return std::make_shared<NullInterstitial>();
}

std::shared_ptr<BannerView> NullAdSdk::CreateBanner(const std::string&, AdSize, AdPosition) {
  return std::make_shared<NullBanner>();
}

}  // namespace trivium

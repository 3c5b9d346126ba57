#pragma once
// The one object through which the game reaches the advertising SDK: it requests, shows
// and disposes the interstitial and the bottom banner, and puts the test devices on every
// request in UseTestDevice mode. It has no screen and no editor values of its own; the
// controller hands it the test mode at start-up and the ad units with each request
// (controller_ads.h holds the controller's side).
//
// Ad unit identifiers and the test device identifier come from the scene; the manager
// logs none of them.
#include <memory>
#include <string>

#include "ads/test_method.h"
#include "core/scene/component.h"
#include "mobile/ad_sdk.h"

namespace trivium {

class AdmobManager final : public ComponentKind<"AdmobManager"> {
 public:
  void Reflect(FieldVisitor& v) override;
  void Operations(OperationTable& ops) override;

  // Registration: the first live manager of the scene becomes `instance`.
  void Awake() override;
  // Disposal: the banner first, then the interstitial.
  void OnDestroy() override;

  void RequestInterstitial(const std::string& InterstitialAdUnitId);
  void DestroyInterstitial();
  void ShowInterstitial();
  void CheckStatus();

  // Interstitial events, delivered by the SDK on the frame thread.
  void HandleOnAdFailedToLoad(const InterstitialAd* sender, const std::string& message);
  void HandleOnAdClosed(const InterstitialAd* sender);
  void HandleOnAdLeavingApplication(const InterstitialAd* sender);

  void RequestBanner(const std::string& BannerAdUnitId);
  void DestroyBanner();
  void HandleOnBannerAdFailedToLoad(const BannerView* sender, const std::string& message);
  void ShowBanner();
  void HideBanner();

  // What the state dump shows: "none", "loading", "loaded", "showing", "destroyed".
  std::string InterstitialState() const;
  // "none", "loading", "on screen", "hidden", "destroyed".
  std::string BannerState() const;

  std::string GoogleSampleTestID = "ca-app-pub-3940256099942544/1033173712";
  std::string GoogleSampleBannerTestID = "ca-app-pub-3940256099942544/6300978111";
  TestMethod TestMode = TestMethod::DisableTestMode;
  std::string AdmobTestID;
  // A destroyed advert stays held (and safe to ask) until the next request replaces it.
  std::shared_ptr<InterstitialAd> interstitial;
  std::shared_ptr<BannerView> bannerAd;
  std::string LastID;
  std::string LastBannerID;

  // The registered manager of the scene; reads empty once that manager is destroyed.
  static ComponentRef<AdmobManager> instance;

 private:
  AdRequest BuildRequest() const;

  // What the SDK cannot say about the held adverts. Each is reset by the next request.
  bool interstitialShown_ = false;      // shown and not yet closed or left
  bool interstitialDestroyed_ = false;  // released in the SDK
  bool bannerHidden_ = false;
  bool bannerDestroyed_ = false;
  Scene* attachedScene_ = nullptr;  // the scene handed to the SDK, taken back at disposal

  // Scratch for Reflect, which lists fields by reference.
  std::string interstitialStateText_;
  std::string bannerStateText_;
};

}  // namespace trivium

#include "ads/admob_manager.h"

#include "core/log.h"
#include "core/services/host.h"
#include "mobile/mobile_services.h"

namespace trivium {

ComponentRef<AdmobManager> AdmobManager::instance;

void AdmobManager::Reflect(FieldVisitor& v) {
  // Everything here is game state: the controller hands the manager its values at
  // start-up, so a scene file sets none of them.
  v.String("GoogleSampleTestID", GoogleSampleTestID, FieldRole::State);
  v.String("GoogleSampleBannerTestID", GoogleSampleBannerTestID, FieldRole::State);
  ReflectTestMethod(v, "TestMode", TestMode, FieldRole::State);
  v.String("AdmobTestID", AdmobTestID, FieldRole::State);
  interstitialStateText_ = InterstitialState();
  v.String("interstitial", interstitialStateText_, FieldRole::State);
  bannerStateText_ = BannerState();
  v.String("bannerAd", bannerStateText_, FieldRole::State);
  v.String("LastID", LastID, FieldRole::State);
  v.String("LastBannerID", LastBannerID, FieldRole::State);
}

void AdmobManager::Operations(OperationTable& ops) {
  ops.AddString("RequestInterstitial", [this](const std::string& unit) { RequestInterstitial(unit); });
  ops.Add("ShowInterstitial", [this] { ShowInterstitial(); });
  ops.Add("CheckStatus", [this] { CheckStatus(); });
  ops.AddString("RequestBanner", [this](const std::string& unit) { RequestBanner(unit); });
  ops.Add("ShowBanner", [this] { ShowBanner(); });
  ops.Add("HideBanner", [this] { HideBanner(); });
}

void AdmobManager::Awake() {
  if (instance) return;  // another live manager was first; this one stays unregistered
  instance = ComponentRef<AdmobManager>(this);
  attachedScene_ = &GetScene();
  if (AdSdk* ads = AdsOf(GetHost())) ads->AttachScene(*attachedScene_);
}

void AdmobManager::OnDestroy() {
  if (bannerAd) DestroyBanner();
  if (interstitial) DestroyInterstitial();
  if (AdSdk* ads = AdsOf(GetHost()); ads && attachedScene_) ads->DetachScene(*attachedScene_);
  attachedScene_ = nullptr;
}

AdRequest AdmobManager::BuildRequest() const {
  AdRequestBuilder builder;
  if (TestMode == TestMethod::UseTestDevice) {
    builder.AddTestDevice("SIMULATOR");
    builder.AddTestDevice(AdmobTestID);
  }
  return builder.Build();
}

void AdmobManager::RequestInterstitial(const std::string& InterstitialAdUnitId) {
  if (interstitial) DestroyInterstitial();
  LastID = InterstitialAdUnitId;
  AdSdk* ads = AdsOf(GetHost());  // a host without an SDK serves no adverts
  interstitial = ads ? ads->CreateInterstitial(InterstitialAdUnitId) : nullptr;
  interstitialShown_ = false;
  interstitialDestroyed_ = false;
  if (!interstitial) return;  // an SDK that cannot even create one serves no adverts

  // The handlers hold the ad they were attached to only weakly: the ad owns them.
  std::weak_ptr<InterstitialAd> sender = interstitial;
  interstitial->OnAdFailedToLoad.Attach(
      this, [this, sender](const std::string& message) { HandleOnAdFailedToLoad(sender.lock().get(), message); });
  interstitial->OnAdClosed.Attach(this, [this, sender] { HandleOnAdClosed(sender.lock().get()); });
  interstitial->OnAdLeavingApplication.Attach(this,
                                              [this, sender] { HandleOnAdLeavingApplication(sender.lock().get()); });
  interstitial->LoadAd(BuildRequest());
}

void AdmobManager::DestroyInterstitial() {
  if (!interstitial) return;
  interstitial->OnAdFailedToLoad.Detach(this);
  interstitial->OnAdClosed.Detach(this);
  interstitial->OnAdLeavingApplication.Detach(this);
  interstitial->Destroy();
  interstitialDestroyed_ = true;
  interstitialShown_ = false;
}

void AdmobManager::ShowInterstitial() {
  if (interstitial && interstitial->IsLoaded()) {
    interstitial->Show();
    interstitialShown_ = true;
    return;
  }
  // Not ready when its turn came: that turn is lost, and the next one gets a fresh request.
  RequestInterstitial(LastID);
}

void AdmobManager::CheckStatus() {
  // A request still loading counts as not loaded and is replaced.
  if (interstitial && interstitial->IsLoaded()) return;
  RequestInterstitial(LastID);
}

// None of the three events requests a new advert: the next question's CheckStatus or the
// next ShowInterstitial does.
void AdmobManager::HandleOnAdFailedToLoad(const InterstitialAd*, const std::string&) {
  if (interstitial) DestroyInterstitial();
}

void AdmobManager::HandleOnAdClosed(const InterstitialAd*) {
  if (interstitial) DestroyInterstitial();
}

void AdmobManager::HandleOnAdLeavingApplication(const InterstitialAd*) {
  if (interstitial) DestroyInterstitial();
}

void AdmobManager::RequestBanner(const std::string& BannerAdUnitId) {
  if (bannerAd) DestroyBanner();
  LastBannerID = BannerAdUnitId;
  AdSdk* ads = AdsOf(GetHost());
  bannerAd = ads ? ads->CreateBanner(BannerAdUnitId, AdSize::SmartBanner, AdPosition::Bottom) : nullptr;
  bannerHidden_ = false;
  bannerDestroyed_ = false;
  if (bannerAd) {
    bannerAd->LoadAd(BuildRequest());
    // Attached after the load call: events only arrive in a later frame, so none is missed.
    std::weak_ptr<BannerView> sender = bannerAd;
    bannerAd->OnAdFailedToLoad.Attach(this, [this, sender](const std::string& message) {
      HandleOnBannerAdFailedToLoad(sender.lock().get(), message);
    });
  }
  GetHost().log.Info("Banner requested");
}

void AdmobManager::DestroyBanner() {
  if (!bannerAd) return;
  bannerAd->OnAdFailedToLoad.Detach(this);
  bannerAd->Destroy();
  bannerDestroyed_ = true;
}

void AdmobManager::HandleOnBannerAdFailedToLoad(const BannerView*, const std::string& message) {
  GetHost().log.Info("HandleBannerFailedToLoad event received with message: " + message);
  // No retry: the banner stays away until the scene starts again.
  if (bannerAd) DestroyBanner();
}

void AdmobManager::ShowBanner() {
  RequestBanner(LastBannerID);
  GetHost().log.Info("Show Banner Ad");
}

void AdmobManager::HideBanner() {
  if (bannerAd) {
    bannerAd->Hide();
    bannerHidden_ = true;
  }
  GetHost().log.Info("Hide Banner Ad");
}

std::string AdmobManager::InterstitialState() const {
  if (!interstitial) return "none";
  if (interstitialDestroyed_) return "destroyed";
  if (interstitialShown_) return "showing";
  return interstitial->IsLoaded() ? "loaded" : "loading";
}

std::string AdmobManager::BannerState() const {
  if (!bannerAd) return "none";
  if (bannerDestroyed_) return "destroyed";
  if (bannerHidden_) return "hidden";
  return bannerAd->IsLoaded() ? "on screen" : "loading";
}

}  // namespace trivium

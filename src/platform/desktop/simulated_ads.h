#pragma once
// The desktop's stand-in for the phone's ad network, used by the game by default. Nothing
// is fetched: a request "loads" after a short delay of unscaled time and then fills or
// fails; a shown interstitial covers the screen as a plainly marked test advert with a
// Close button (the closed event) and a Visit button (the leaving-the-application event;
// it opens nothing); a loaded banner sits along the bottom of the screen.
//
// It draws with scene elements: the scene handed over by AttachScene (the ad manager does
// that when it awakes) gets a last top-level element "AdOverlay", created at the first
// Poll after attaching, so the adverts draw over everything and are hit first. Back
// (Escape) closes a shown interstitial, as it does on a phone, and is then not seen by
// the game in that frame; for that the frame loop polls the SDK after gathering input and
// before the components' updates.
//
// Events are queued and fire in Poll, in a frame after the call or click that caused
// them. A scene may carry a SimulatedAdSettings component (fillRate, failMessage,
// loadSeconds) that each request reads when it starts; without one the defaults apply.
// Ad unit identifiers are never logged.
#include <cstdint>
#include <memory>
#include <string>

#include "core/clock.h"
#include "mobile/ad_sdk.h"

namespace trivium {

class Element;

struct SimulatedAdSettingsValues {
  float fillRate = 1;  // 0 to 1: the share of requests that fill
  std::string failMessage = "No fill";
  float loadSeconds = 1;  // unscaled seconds from a request to its advert or its failure
};

class SimulatedAdNetwork final : public AdSdk {
 public:
  explicit SimulatedAdNetwork(GameClock& clock, std::uint64_t seed = 20240601);
  ~SimulatedAdNetwork() override;
  SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
  SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

  std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
  std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) override;
  void Poll() override;
  void AttachScene(Scene& scene) override;
  void DetachScene(Scene& scene) override;

  // The values used when the scene has no SimulatedAdSettings.
  SimulatedAdSettingsValues defaults;

  // The overlay in the attached scene, once created; null otherwise.
  Element* Overlay() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

std::unique_ptr<AdSdk> MakeSimulatedAdNetwork(GameClock& clock, std::uint64_t seed = 20240601);

// Google's published sample ad units all belong to this publisher.
bool IsGoogleSampleAdUnit(const std::string& adUnitId);
// "ca-app-pub-<digits>/<digits>", the shape of every AdMob ad unit identifier.
bool LooksLikeAdUnitId(const std::string& adUnitId);

}  // namespace trivium

#pragma once
// An advertising SDK for tests. It records every call the game makes, with its arguments,
// in order, and serves nothing by itself: the test says when an advert has loaded or
// failed, and when the player closes it or leaves through it. Like the phone's SDK it
// never answers inside a call: what the test sets takes effect, and events fire, in the
// first Poll of a later frame.
//
//   auto ads = std::make_unique<sim::ScriptedAds>(sim.clock);
//   sim::ScriptedAds& sdk = *ads;
//   sim.UseAds(std::move(ads));
//   ...
//   sdk.LastInterstitial()->FinishLoading();
//   sim.Step();  // now it reports loaded
//
// The recorded lines read like the calls: "I1 = CreateInterstitial(unit)",
// "I1.OnAdClosed.Attach", "I1.LoadAd(\"SIMULATOR\", \"\")", "I1.IsLoaded -> false",
// "I1.Show", "I1.Destroy", "B1 = CreateBanner(unit, SmartBanner, Bottom)", "B1.Hide".
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/clock.h"
#include "mobile/ad_sdk.h"

namespace trivium::sim {

class ScriptedAds final : public AdSdk {
 public:
  struct Journal;

  class Interstitial final : public InterstitialAd, public std::enable_shared_from_this<Interstitial> {
   public:
    Interstitial(std::shared_ptr<Journal> journal, std::string unit, std::string name);
    void LoadAd(const AdRequest& request) override;
    bool IsLoaded() const override;
    void Show() override;
    void Destroy() override;

    // What the network does next; each happens in a later frame's Poll.
    void FinishLoading();
    void FailToLoad(std::string message);
    void Close();             // the player closes the shown advert
    void LeaveApplication();  // the player follows the advert out of the app

    const std::string unit;
    const std::string name;  // "I1", "I2", ... in creation order
    std::vector<AdRequest> requests;
    int shows = 0;
    int destroys = 0;  // calls; only the first one releases it
    bool Destroyed() const { return destroys > 0; }
    bool Shown() const { return shows > 0; }

   private:
    void Queue(std::function<void(Interstitial&)> effect);
    std::shared_ptr<Journal> journal_;
    bool loaded_ = false;
  };

  class Banner final : public BannerView, public std::enable_shared_from_this<Banner> {
   public:
    Banner(std::shared_ptr<Journal> journal, std::string unit, AdSize size, AdPosition position, std::string name);
    void LoadAd(const AdRequest& request) override;
    void Hide() override;
    void Destroy() override;
    bool IsLoaded() const override { return loaded_ && destroys == 0; }

    void FinishLoading();
    void FailToLoad(std::string message);

    const std::string unit;
    const AdSize size;
    const AdPosition position;
    const std::string name;  // "B1", "B2", ...
    std::vector<AdRequest> requests;
    int hides = 0;
    int destroys = 0;
    bool Destroyed() const { return destroys > 0; }

   private:
    void Queue(std::function<void(Banner&)> effect);
    std::shared_ptr<Journal> journal_;
    bool loaded_ = false;
  };

  explicit ScriptedAds(GameClock& clock);
  ~ScriptedAds() override;

  std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
  std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) override;
  void Poll() override;
  void AttachScene(Scene& scene) override;
  void DetachScene(Scene& scene) override;

  // Every call in order. The IsLoaded queries are left out unless asked for, so that a
  // test can compare the sequence of requests without counting the questions in between.
  std::vector<std::string> Calls(bool withQueries = false) const;
  void ClearCalls();
  std::uint64_t FrameOfLastCall() const;
  int IsLoadedQueries() const;

  // The adverts created so far, oldest first; null when there is none.
  Interstitial* LastInterstitial() const;
  Interstitial* InterstitialAt(std::size_t index) const;
  std::size_t InterstitialCount() const;
  Banner* LastBanner() const;
  Banner* BannerAt(std::size_t index) const;
  std::size_t BannerCount() const;

  Scene* attachedScene = nullptr;
  int deliveredEvents = 0;  // events fired by Poll so far

 private:
  GameClock& clock_;
  std::shared_ptr<Journal> journal_;
  std::vector<std::shared_ptr<Interstitial>> interstitials_;
  std::vector<std::shared_ptr<Banner>> banners_;
};

// How a recorded LoadAd shows its request: the test devices, each quoted, in order.
std::string DescribeAdRequest(const AdRequest& request);

}  // namespace trivium::sim

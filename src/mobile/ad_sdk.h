#pragma once
// The mobile advertising SDK as the ad manager needs it: interstitials, a bottom banner,
// ad requests with optional test devices. Events are delivered on the frame thread in a
// frame after the call that caused them (Poll), never from inside the call. Destroying
// twice and detaching a handler that is not attached have no effect; a destroyed
// interstitial reports not loaded.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace trivium {

class Scene;

struct AdRequest {
  std::vector<std::string> testDevices;
};

class AdRequestBuilder {
 public:
  AdRequestBuilder& AddTestDevice(std::string id) {
    request_.testDevices.push_back(std::move(id));
    return *this;
  }
  AdRequest Build() const { return request_; }

 private:
  AdRequest request_;
};

// A handler is attached under a key so that it can be detached again.
template <class... Args>
class AdEvent {
 public:
  using Handler = std::function<void(Args...)>;
  void Attach(const void* key, Handler handler) {
    std::erase_if(handlers_, [key](const auto& h) { return h.first == key; });
    handlers_.push_back({key, std::move(handler)});
    if (observer) observer(true);
  }
  void Detach(const void* key) {
    std::erase_if(handlers_, [key](const auto& h) { return h.first == key; });
    if (observer) observer(false);
  }
  void Fire(Args... args) const {
    auto copy = handlers_;  // a handler may detach itself
    for (auto& h : copy) h.second(args...);
  }
  bool Empty() const { return handlers_.empty(); }
  std::size_t Count() const { return handlers_.size(); }

  // Told of every Attach (true) and Detach (false), attached or not: the scripted SDK of
  // the tests records them in order with the other calls.
  std::function<void(bool attached)> observer;

 private:
  std::vector<std::pair<const void*, Handler>> handlers_;
};

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  virtual void Destroy() = 0;
  AdEvent<const std::string&> OnAdFailedToLoad;  // the message
  AdEvent<> OnAdClosed;
  AdEvent<> OnAdLeavingApplication;
};

enum class AdSize { SmartBanner };
enum class AdPosition { Bottom };

class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void LoadAd(const AdRequest& request) = 0;  // appears by itself once loaded
  virtual void Hide() = 0;
  virtual void Destroy() = 0;
  // Whether an advert has arrived (it is then on screen unless hidden); only for dumps.
  virtual bool IsLoaded() const { return false; }
  AdEvent<const std::string&> OnAdFailedToLoad;
};

class AdSdk {
 public:
  virtual ~AdSdk() = default;
  virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
  virtual std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) = 0;
  // Called once per frame by the frame loop: loads progress, queued events fire.
  virtual void Poll() {}
  // The scene the SDK's adverts appear over. A phone's SDK draws in its own window; the
  // desktop stand-in draws with scene elements, so the ad manager hands its scene over
  // when it awakes and takes it back when it is destroyed. Detaching a scene that is not
  // the attached one does nothing.
  virtual void AttachScene(Scene&) {}
  virtual void DetachScene(Scene&) {}
};

}  // namespace trivium

namespace trivium {

// An SDK that never fills: interstitials stay unloaded, banners never appear.
class NullAdSdk final : public AdSdk {
 public:
  std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string&) override;
  std::shared_ptr<BannerView> CreateBanner(const std::string&, AdSize, AdPosition) override;
};

// What a build with no advert network gets (the desktop and the page): every request is
// answered as a real SDK answers one it has no advert for. The failed-to-load event of each
// load fires at the next Poll, in the frame after the call, with kNoFillMessage; nothing
// is ever loaded, shown or drawn, and nothing leaves the machine.
class NoFillAdSdk final : public AdSdk {
 public:
  static constexpr const char* kNoFillMessage = "No fill: this build has no advert network";

  std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string&) override;
  std::shared_ptr<BannerView> CreateBanner(const std::string&, AdSize, AdPosition) override;
  void Poll() override;

  // Failures reported so far.
  int AnsweredLoads() const { return answered_; }

  struct Pending;

 private:
  std::shared_ptr<Pending> pending_;
  int answered_ = 0;
};

}  // namespace trivium

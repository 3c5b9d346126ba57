#include "mobile/ad_sdk.h"

#include <utility>

namespace trivium {

// The loads waiting for their answer, in the order they were made. The ads hold it weakly:
// an ad outliving its SDK answers nothing.
struct NoFillAdSdk::Pending {
  std::vector<std::function<bool()>> answers;  // true: the failure was reported
};

namespace {

class NullInterstitial final : public InterstitialAd {
 public:
  void LoadAd(const AdRequest&) override {}
  bool IsLoaded() const override { return false; }
  void Show() override {}
  void Destroy() override {}
};

class NullBanner final : public BannerView {
 public:
  void LoadAd(const AdRequest&) override {}
  void Hide() override {}
  void Destroy() override {}
};

// A load is answered only while the ad is neither destroyed nor loaded again since: a
// destroyed ad reports nothing, and a second load replaces the first's answer.
template <class Base>
class NoFillAd final : public Base, public std::enable_shared_from_this<NoFillAd<Base>> {
 public:
  explicit NoFillAd(std::weak_ptr<NoFillAdSdk::Pending> pending) : pending_(std::move(pending)) {}
  void LoadAd(const AdRequest&) override {
    auto pending = pending_.lock();
    if (!pending || destroyed_) return;
    const int load = ++loads_;
    std::weak_ptr<NoFillAd> self = this->shared_from_this();
    pending->answers.push_back([self, load] {
      auto ad = self.lock();
      if (!ad || ad->destroyed_ || ad->loads_ != load) return false;
      ad->OnAdFailedToLoad.Fire(NoFillAdSdk::kNoFillMessage);
      return true;
    });
  }
  void Destroy() override { destroyed_ = true; }

 protected:
  std::weak_ptr<NoFillAdSdk::Pending> pending_;
  bool destroyed_ = false;
  int loads_ = 0;
};

class NoFillInterstitialBase : public InterstitialAd {
 public:
  bool IsLoaded() const override { return false; }
  void Show() override {}
};

class NoFillBannerBase : public BannerView {
 public:
  void Hide() override {}
};

}  // namespace

std::shared_ptr<InterstitialAd> NoFillAdSdk::CreateInterstitial(const std::string&) {
  if (!pending_) pending_ = std::make_shared<Pending>();
  return std::make_shared<NoFillAd<NoFillInterstitialBase>>(pending_);
}

std::shared_ptr<BannerView> NoFillAdSdk::CreateBanner(const std::string&, AdSize, AdPosition) {
  if (!pending_) pending_ = std::make_shared<Pending>();
  return std::make_shared<NoFillAd<NoFillBannerBase>>(pending_);
}

void NoFillAdSdk::Poll() {
  if (!pending_ || pending_->answers.empty()) return;
  // Loads made by the answers' handlers wait for the next frame's Poll.
  auto answers = std::exchange(pending_->answers, {});
  for (auto& answer : answers) {
    if (answer()) ++answered_;
  }
}

std::shared_ptr<InterstitialAd> NullAdSdk::CreateInterstitial(const std::string&) {
  return std::make_shared<NullInterstitial>();
}

std::shared_ptr<BannerView> NullAdSdk::CreateBanner(const std::string&, AdSize, AdPosition) {
  return std::make_shared<NullBanner>();
}

}  // namespace trivium

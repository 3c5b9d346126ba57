/*
 * Simulates an advert SDK in which loading, failing and closing happen only when a test scripts
 * them. The SDK and its adverts share one journal, which holds the recorded calls and a queue of
 * pending effects. Methods such as LoadAd and Show write to the record, while script methods such
 * as FinishLoading and Close queue an effect. Poll runs the effects queued in earlier frames, and
 * these change an advert's state or fire its events. A test must therefore let the clock move on
 * and poll before a scripted outcome can be seen.
 */
#include "support/sim/scripted_ads.h"

#include <algorithm>

namespace trivium::sim {

// Shared by the SDK and every advert it made, so an advert that outlives the SDK (a test
// holding it) still records safely.
struct ScriptedAds::Journal {
  // The query mark is set for IsLoaded, so a list of calls need not depend on how often the state
  // was asked for.
  struct Call {
    std::uint64_t frame;
    std::string text;
    bool query;
  };
  // Poll compares the frame with the current one, which delays an effect by at least one frame.
  struct Pending {
    std::uint64_t queuedInFrame;
    std::function<void()> effect;
  };

  explicit Journal(GameClock& c) : clock(&c) {}

  void Record(std::string text, bool query = false) {
    // Without a clock, once the SDK is gone, the frame is noted as 0.
    calls.push_back({clock ? clock->Frame() : 0, std::move(text), query});
  }
  void Queue(std::function<void()> effect) { pending.push_back({clock ? clock->Frame() : 0, std::move(effect)}); }

  // Not owned; null after the SDK is destroyed, so every use must check it.
  GameClock* clock;
  std::vector<Call> calls;
  std::vector<Pending> pending;
};

namespace {

const char* SizeName(AdSize size) {
  switch (size) {
    case AdSize::SmartBanner: return "SmartBanner";
  }
  // Reached only by a value without a case. Leaving out a default lets compilers that check enum
  // switches point at a size added later.
  return "?";
}

const char* PositionName(AdPosition position) {
  switch (position) {
    case AdPosition::Bottom: return "Bottom";
  }
  return "?";
}

// Records handlers coming and going, for example "I1.OnAdClosed.Attach". The observer holds the
// journal weakly, so it does not prolong its life, and a change after the journal has gone is
// simply not recorded.
template <class Event>
void Watch(Event& event, std::shared_ptr<ScriptedAds::Journal> journal, std::string what) {
  event.observer = [journal = std::weak_ptr(journal), what = std::move(what)](bool attached) {
    if (auto j = journal.lock()) j->Record(what + (attached ? ".Attach" : ".Detach"));
  };
}

}  // namespace

// Lists the test devices in quotes; a request without any gives an empty text, so the call reads
// "I1.LoadAd()".
std::string DescribeAdRequest(const AdRequest& request) {
  std::string out;
  for (std::size_t i = 0; i < request.testDevices.size(); ++i) {
    if (i) out += ", ";
    out += "\"" + request.testDevices[i] + "\"";
  }
  return out;
}

// --- Interstitial -----------------------------------------------------------------------

ScriptedAds::Interstitial::Interstitial(std::shared_ptr<Journal> journal, std::string unitId, std::string adName)
    : unit(std::move(unitId)), name(std::move(adName)), journal_(std::move(journal)) {
  Watch(OnAdFailedToLoad, journal_, name + ".OnAdFailedToLoad");
  Watch(OnAdClosed, journal_, name + ".OnAdClosed");
  Watch(OnAdLeavingApplication, journal_, name + ".OnAdLeavingApplication");
}

void ScriptedAds::Interstitial::LoadAd(const AdRequest& request) {
  journal_->Record(name + ".LoadAd(" + DescribeAdRequest(request) + ")");
  requests.push_back(request);
}

// Writes to the journal although it is const, because the journal is reached through a pointer.
// The answer is part of the text, and the entry is marked as a query.
bool ScriptedAds::Interstitial::IsLoaded() const {
  const bool loaded = loaded_ && !Destroyed();
  journal_->Record(name + ".IsLoaded -> " + (loaded ? "true" : "false"), true);
  return loaded;
}

// Leaves the loaded flag alone: IsLoaded keeps its answer until a polled Close or FailToLoad, or a
// Destroy, clears it.
void ScriptedAds::Interstitial::Show() {
  journal_->Record(name + ".Show");
  ++shows;
}

// Works at once, unlike the scripted effects. Effects already queued still run at their poll.
void ScriptedAds::Interstitial::Destroy() {
  journal_->Record(name + ".Destroy");
  ++destroys;
  loaded_ = false;
}

void ScriptedAds::Interstitial::Queue(std::function<void(Interstitial&)> effect) {
  // Weak, or the advert and the journal would keep each other alive.
  std::weak_ptr<Interstitial> self = weak_from_this();
  journal_->Queue([self, effect = std::move(effect)] {
    if (auto ad = self.lock()) effect(*ad);
  });
}

// Fires no event; the caller learns of the load by asking IsLoaded. The check runs at poll time,
// so a Destroy made after the scripting keeps the advert unloaded.
void ScriptedAds::Interstitial::FinishLoading() {
  Queue([](Interstitial& ad) {
    if (!ad.Destroyed()) ad.loaded_ = true;
  });
}

void ScriptedAds::Interstitial::FailToLoad(std::string message) {
  Queue([message = std::move(message)](Interstitial& ad) {
    // Cleared before the event, so a handler that asks IsLoaded gets false. Destroy is not checked
    // here, so a late failure still reaches handlers that are attached.
    ad.loaded_ = false;
    ad.OnAdFailedToLoad.Fire(message);
  });
}

void ScriptedAds::Interstitial::Close() {
  Queue([](Interstitial& ad) {
    // As with a failure, the flag goes first, so a handler that asks for the state while closing
    // sees that a new load is needed.
    ad.loaded_ = false;  // an interstitial is shown once
    ad.OnAdClosed.Fire();
  });
}

void ScriptedAds::Interstitial::LeaveApplication() {
  Queue([](Interstitial& ad) { ad.OnAdLeavingApplication.Fire(); });
}

// --- Banner -----------------------------------------------------------------------------

ScriptedAds::Banner::Banner(std::shared_ptr<Journal> journal, std::string unitId, AdSize adSize, AdPosition adPosition,
                            std::string adName)
    : unit(std::move(unitId)),
      size(adSize),
      position(adPosition),
      name(std::move(adName)),
      journal_(std::move(journal)) {
  Watch(OnAdFailedToLoad, journal_, name + ".OnAdFailedToLoad");
}

void ScriptedAds::Banner::LoadAd(const AdRequest& request) {
  journal_->Record(name + ".LoadAd(" + DescribeAdRequest(request) + ")");
  requests.push_back(request);
}

void ScriptedAds::Banner::Hide() {
  journal_->Record(name + ".Hide");
  ++hides;
}

void ScriptedAds::Banner::Destroy() {
  journal_->Record(name + ".Destroy");
  ++destroys;
}

void ScriptedAds::Banner::Queue(std::function<void(Banner&)> effect) {
  // Held weakly for the same reason as in the interstitial; if the banner is gone by the time of
  // the poll, the effect does nothing.
  std::weak_ptr<Banner> self = weak_from_this();
  journal_->Queue([self, effect = std::move(effect)] {
    if (auto ad = self.lock()) effect(*ad);
  });
}

void ScriptedAds::Banner::FinishLoading() {
  Queue([](Banner& ad) {
    if (!ad.Destroyed()) ad.loaded_ = true;
  });
}

void ScriptedAds::Banner::FailToLoad(std::string message) {
  Queue([message = std::move(message)](Banner& ad) {
    ad.loaded_ = false;
    ad.OnAdFailedToLoad.Fire(message);
  });
}

// --- The SDK ----------------------------------------------------------------------------

ScriptedAds::ScriptedAds(GameClock& clock) : clock_(clock), journal_(std::make_shared<Journal>(clock)) {}

ScriptedAds::~ScriptedAds() {
  // Adverts a test still holds keep recording, but no longer read a clock that is gone.
  journal_->clock = nullptr;
}

std::shared_ptr<InterstitialAd> ScriptedAds::CreateInterstitial(const std::string& adUnitId) {
  // Numbered from the count so far: with two made, the next is "I3". Banners have their own count,
  // starting at "B1".
  const std::string name = "I" + std::to_string(interstitials_.size() + 1);
  journal_->Record(name + " = CreateInterstitial(" + adUnitId + ")");
  auto ad = std::make_shared<Interstitial>(journal_, adUnitId, name);
  // The SDK keeps a share of each advert, so the raw pointers it hands to tests stay valid while
  // it lives, even after the caller has let go.
  interstitials_.push_back(ad);
  return ad;
}

std::shared_ptr<BannerView> ScriptedAds::CreateBanner(const std::string& adUnitId, AdSize size, AdPosition position) {
  const std::string name = "B" + std::to_string(banners_.size() + 1);
  journal_->Record(name + " = CreateBanner(" + adUnitId + ", " + SizeName(size) + ", " + PositionName(position) + ")");
  auto ad = std::make_shared<Banner>(journal_, adUnitId, size, position, name);
  banners_.push_back(ad);
  return ad;
}

void ScriptedAds::Poll() {
  const std::uint64_t now = clock_.Frame();
  // Effects queued in this very frame wait for the next one; an effect may queue more.
  std::vector<Journal::Pending> due;
  auto& pending = journal_->pending;
  // Moves this frame's effects to the front, where they stay, and the older ones behind the split.
  // With frame 7 now and effects from 5, 6 and 7, the one from 7 stays and 5 and 6 run. The
  // partition must be stable, or they could run out of order.
  auto split = std::stable_partition(pending.begin(), pending.end(),
                                     [now](const Journal::Pending& p) { return p.queuedInFrame >= now; });
  due.assign(std::make_move_iterator(split), std::make_move_iterator(pending.end()));
  pending.erase(split, pending.end());
  // Runs from the separate list because a push into pending during a loop over it could invalidate
  // the iterators.
  for (auto& p : due) {
    p.effect();
    // Counts effects run, including one whose advert has already gone.
    ++deliveredEvents;
  }
}

void ScriptedAds::AttachScene(Scene& scene) {
  journal_->Record("AttachScene");
  attachedScene = &scene;
}

void ScriptedAds::DetachScene(Scene& scene) {
  journal_->Record("DetachScene");
  // Only the scene now attached is cleared: if A is followed by B, a late detach of A leaves B in
  // place.
  if (attachedScene == &scene) attachedScene = nullptr;
}

std::vector<std::string> ScriptedAds::Calls(bool withQueries) const {
  std::vector<std::string> out;
  for (const auto& c : journal_->calls) {
    if (c.query && !withQueries) continue;
    out.push_back(c.text);
  }
  return out;
}

// Drops the records only; pending effects and the numbering of adverts go on as before.
void ScriptedAds::ClearCalls() { journal_->calls.clear(); }

// Queries count as calls here too. A result of 0 can also mean that the journal is empty.
std::uint64_t ScriptedAds::FrameOfLastCall() const {
  return journal_->calls.empty() ? 0 : journal_->calls.back().frame;
}

// Counts what is in the journal, so ClearCalls sets it back to 0.
int ScriptedAds::IsLoadedQueries() const {
  return static_cast<int>(
      std::count_if(journal_->calls.begin(), journal_->calls.end(), [](const Journal::Call& c) { return c.query; }));
}

ScriptedAds::Interstitial* ScriptedAds::LastInterstitial() const {
  return interstitials_.empty() ? nullptr : interstitials_.back().get();
}

// The index starts at 0, so "I1" is at 0; one past the end gives null.
ScriptedAds::Interstitial* ScriptedAds::InterstitialAt(std::size_t index) const {
  return index < interstitials_.size() ? interstitials_[index].get() : nullptr;
}

std::size_t ScriptedAds::InterstitialCount() const { return interstitials_.size(); }

ScriptedAds::Banner* ScriptedAds::LastBanner() const { return banners_.empty() ? nullptr : banners_.back().get(); }

ScriptedAds::Banner* ScriptedAds::BannerAt(std::size_t index) const {
  return index < banners_.size() ? banners_[index].get() : nullptr;
}

std::size_t ScriptedAds::BannerCount() const { return banners_.size(); }

}  // namespace trivium::sim

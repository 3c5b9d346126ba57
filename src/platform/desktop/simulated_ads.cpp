/*
 * Plays the part of an ad network inside the running game, with Poll as its engine. Adverts hold
 * little more than a phase: LoadAd, Show, Hide and Destroy change what they record, and Poll later
 * ends due loads, fires queued events and has Sync redraw the overlay from the phases. The network
 * and its adverts meet in one State, which the network owns; the adverts hold it weakly and it
 * holds them weakly in turn. Nothing is drawn until a scene is attached, has begun and has been
 * through a Poll, but loads run and finish without one.
 */
#include "platform/desktop/simulated_ads.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <vector>

#include "core/scene/element.h"
#include "core/scene/scene.h"
#include "core/scene/ui.h"
#include "core/services/host.h"
#include "core/services/input.h"
#include "core/services/random.h"

namespace trivium {
namespace {

// The boxes below are worked out from this width, so their right-hand margins hold only in a
// layout 1080 units wide.
constexpr float kScreenWidth = 1080;
constexpr float kBannerHeight = 150;  // a smart banner on a phone in portrait
constexpr double kFadeInSeconds = 0.2;

// Colours of the game's palette.
constexpr Color Hex(unsigned rgb, float alpha = 1) {
  // Each channel is one byte scaled to 0..1: 0xF59E0B gives 245, 158 and 11, so about 0.96, 0.62
  // and 0.04.
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}
constexpr Color kBand = Hex(0x312E81);
constexpr Color kMenuButton = Hex(0x4338CA);
constexpr Color kAmber = Hex(0xF59E0B);
constexpr Color kTextDark = Hex(0x1F2937);
constexpr Color kTextOnDark = Hex(0xF8FAFC);
constexpr Color kTextSecondary = Hex(0xC7D2FE);
// Opaque, as a real interstitial is: a see-through one lets the banner ghost through below the card.
constexpr Color kBackdrop{0.02f, 0.02f, 0.06f, 1.0f};

// Reads the settings component through its field list, so this backend needs no game
// header: the component is found by its kind name.
class SettingsReader final : public FieldVisitor {
 public:
  // The target must already hold the defaults: a field the component does not list, or lists under
  // another name, keeps the value it had.
  explicit SettingsReader(SimulatedAdSettingsValues& out) : out_(out) {}
  void Int(std::string_view, int&, FieldRole, IntRange) override {}
  void Float(std::string_view name, float& value, FieldRole, FloatRange) override {
    // Values are brought into range here, since a component may carry anything: 1.5 becomes 1, and
    // a negative delay becomes 0, which still takes until the next frame.
    if (name == "fillRate") out_.fillRate = std::clamp(value, 0.0f, 1.0f);
    if (name == "loadSeconds") out_.loadSeconds = std::max(value, 0.0f);
  }
  void Bool(std::string_view, bool&, FieldRole) override {}
  void String(std::string_view name, std::string& value, FieldRole) override {
    if (name == "failMessage") out_.failMessage = value;
  }
  void StringList(std::string_view, std::vector<std::string>&, FieldRole) override {}
  void ColorValue(std::string_view, Color&, FieldRole) override {}
  void Vector3(std::string_view, Vec3&, FieldRole) override {}
  void Enum(std::string_view, int&, std::span<const char* const>, FieldRole) override {}
  void PictureRef(std::string_view, SpritePtr&, FieldRole) override {}
  void PictureList(std::string_view, std::vector<SpritePtr>&, FieldRole) override {}
  void SoundRef(std::string_view, SoundClipPtr&, FieldRole) override {}
  void View(std::string_view, Element*&, ViewNeed, const std::function<bool(const Element&)>&,
            std::string_view) override {}

 private:
  SimulatedAdSettingsValues& out_;
};

// Layout helpers (boxes are BoxLayout: from the parent's top-left corner, y down).
void Stretch(Element& e) { e.layout = RectLayout{}; }

// The anchors span the parent's width at its bottom edge, so a sizeDelta of 0 across means full
// width and the other one is the whole height.
void BottomStrip(Element& e, float height) {
  e.layout.anchorMin = {0, 0};
  e.layout.anchorMax = {1, 0};
  e.layout.pivot = {0.5f, 0};
  e.layout.anchoredPosition = {0, 0};
  e.layout.sizeDelta = {0, height};
}

Picture& Surface(Element& e, Color color, float cornerRadius = 0, float shadow = 0) {
  auto& p = e.Add<Picture>();
  p.color = color;
  p.cornerRadius = cornerRadius;
  p.shadow = shadow;
  return p;
}

Label& Text(Element& e, std::string text, float size, Color color, bool bold = false,
            TextAlign align = TextAlign::Center) {
  auto& l = e.Add<Label>();
  l.text = std::move(text);
  l.fontSize = size;
  l.color = color;
  l.bold = bold;
  l.align = static_cast<int>(align);
  return l;
}

Label& ChildText(Element& parent, std::string name, std::string text, float size, Color color, bool bold = false,
                 TextAlign align = TextAlign::Center) {
  Element& e = parent.AddChild(std::move(name));
  Stretch(e);
  return Text(e, std::move(text), size, color, bold, align);
}

}  // namespace

bool IsGoogleSampleAdUnit(const std::string& adUnitId) {
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test that does not scan the rest.
  return adUnitId.rfind("ca-app-pub-3940256099942544/", 0) == 0;
}

// For "ca-app-pub-12/34" the rest is "12/34" with the slash at 2, and both halves are digits. A
// second slash, as in "12/3/4", fails because it lands in the second half and is no digit.
bool LooksLikeAdUnitId(const std::string& adUnitId) {
  constexpr std::string_view prefix = "ca-app-pub-";
  if (adUnitId.rfind(prefix, 0) != 0) return false;
  const std::string rest = adUnitId.substr(prefix.size());
  const auto slash = rest.find('/');
  // Empty halves must be refused here: all_of is true for an empty range, so the digit test would
  // accept them.
  if (slash == std::string::npos || slash == 0 || slash + 1 == rest.size()) return false;
  auto digits = [](std::string_view s) {
    // The unsigned char matters: isdigit is undefined for the negative values a plain char can
    // have.
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
  };
  return digits(std::string_view(rest).substr(0, slash)) && digits(std::string_view(rest).substr(slash + 1));
}

// --- Adverts ----------------------------------------------------------------------------

namespace {

// A load goes from Loading to Loaded or Failed, and an interstitial goes on to Showing and then
// Spent. LoadAd starts again from any phase but Destroyed, which is final.
enum class Phase { Idle, Loading, Loaded, Showing, Spent, Failed, Destroyed };

// What a request was, for the label on the advert.
std::string ReasonFor(const std::string& unit, bool testDevices) {
  const bool sample = IsGoogleSampleAdUnit(unit);
  if (sample && testDevices) return "Sample ad unit \u00B7 test device";
  if (sample) return "Sample ad unit";
  if (testDevices) return "Test device request";
  return "Simulated advert";
}

}  // namespace

// Adverts reach this through a weak_ptr, so one that outlives the network finds it gone and its
// LoadAd and Show do nothing.
struct SimulatedAdNetwork::State {
  struct Ad {
    std::string unit;
    Phase phase = Phase::Idle;
    double loadDoneAt = 0;        // unscaled time
    std::uint64_t loadFrame = 0;  // a load never ends in the frame it started
    // Copied when the request starts, so a later change to the scene's settings leaves a load
    // under way as it was.
    SimulatedAdSettingsValues settings;
    bool testDevices = false;
    bool hidden = false;  // banners only
  };

  State(GameClock& c, std::uint64_t seed) : clock(c), random(seed) {}

  GameClock& clock;
  // Seeded once, so the same seed and the same order of requests give the same fills and failures.
  SeededRandom random;
  // Points at the network's public member, not a copy; null once the network is being destroyed.
  SimulatedAdSettingsValues* defaults = nullptr;

  Scene* scene = nullptr;
  Element* overlay = nullptr;  // valid while `overlayAlive` reads live
  ComponentRef<FadeGroup> overlayAlive;
  ComponentRef<FadeGroup> interstitialPanel;
  ComponentRef<Label> interstitialReason;
  ComponentRef<Picture> bannerStrip;
  ComponentRef<Label> bannerReason;

  struct Pending {
    std::uint64_t queuedInFrame;
    std::function<void()> fire;
  };
  // Waiting events with the frame that caused them. Poll fires those from frames before its own.
  std::vector<Pending> pending;

  class Interstitial;
  class Banner;
  // In order of creation, which Sync relies on to find the newest banner. Weak, so an advert lives
  // as long as its owner keeps it.
  std::vector<std::weak_ptr<Interstitial>> interstitials;
  std::vector<std::weak_ptr<Banner>> banners;
  std::weak_ptr<Interstitial> showing;
  double shownAt = 0;

  SimulatedAdSettingsValues CurrentSettings() const;
  void StartLoad(Ad& ad, const AdRequest& request);
  // Ends a load whose time has come; true when it filled.
  bool FinishLoad(Ad& ad, std::string& failure);
  void Queue(std::function<void()> fire) { pending.push_back({clock.Frame(), std::move(fire)}); }

  void BuildOverlay();
  void Sync();
  void CloseShown();
  void VisitShown();
  // Both tests are needed: the pointer says an overlay was built, the reference that the scene has
  // not removed it since.
  bool OverlayLive() const { return overlay && overlayAlive; }
};

// Must be owned by a shared_ptr, because Show hands the state a weak reference to this object.
class SimulatedAdNetwork::State::Interstitial final : public InterstitialAd,
                                                      public std::enable_shared_from_this<Interstitial> {
 public:
  Interstitial(std::weak_ptr<State> state, std::string unit) : state_(std::move(state)) { ad.unit = std::move(unit); }

  void LoadAd(const AdRequest& request) override {
    auto s = state_.lock();
    if (!s || ad.phase == Phase::Destroyed) return;
    s->StartLoad(ad, request);
  }
  // False again from Show onwards, so one load allows one showing.
  bool IsLoaded() const override { return ad.phase == Phase::Loaded; }
  void Show() override {
    auto s = state_.lock();
    if (!s || ad.phase != Phase::Loaded) return;  // the phone's SDK logs "not ready" and shows nothing
    ad.phase = Phase::Showing;
    s->showing = weak_from_this();
    // Set before Sync, which measures the fade from it; the panel therefore starts at alpha 0, not
    // at the end of an earlier fade.
    s->shownAt = s->clock.UnscaledTime();
    s->Sync();
  }
  // Destroying and hiding leave the drawing to the next Poll: the ad manager destroys its
  // adverts while the scene is being torn down, when its elements must not be touched.
  void Destroy() override { ad.phase = Phase::Destroyed; }

  State::Ad ad;

 private:
  std::weak_ptr<State> state_;
};

// Has no call to show it: a load that fills puts it on screen at the next Sync. Hide keeps it
// loaded, and another LoadAd brings it back.
class SimulatedAdNetwork::State::Banner final : public BannerView {
 public:
  Banner(std::weak_ptr<State> state, std::string unit) : state_(std::move(state)) { ad.unit = std::move(unit); }

  void LoadAd(const AdRequest& request) override {
    auto s = state_.lock();
    if (!s || ad.phase == Phase::Destroyed) return;
    ad.hidden = false;
    s->StartLoad(ad, request);
  }
  void Hide() override { ad.hidden = true; }
  void Destroy() override { ad.phase = Phase::Destroyed; }
  bool IsLoaded() const override { return ad.phase == Phase::Loaded; }
  // A reload also takes the banner down until it fills, because the phase leaves Loaded in the
  // meantime.
  bool OnScreen() const { return ad.phase == Phase::Loaded && !ad.hidden; }

  State::Ad ad;

 private:
  std::weak_ptr<State> state_;
};

// Starts from the network's defaults and lays the scene's component over them, so the result is
// complete with no scene, no component or one that lists few fields.
SimulatedAdSettingsValues SimulatedAdNetwork::State::CurrentSettings() const {
  SimulatedAdSettingsValues values = defaults ? *defaults : SimulatedAdSettingsValues{};
  if (!scene) return values;
  Component* settings = nullptr;
  scene->Walk([&](Element& e) {
    // Returning from the callback does not end the walk; this test makes the first component found
    // the one that counts.
    if (settings) return;
    for (const auto& c : e.Components()) {
      if (c->TypeName() == "SimulatedAdSettings") {
        settings = c.get();
        return;
      }
    }
  });
  if (settings) {
    SettingsReader reader(values);
    settings->Reflect(reader);
  }
  return values;
}

void SimulatedAdNetwork::State::StartLoad(Ad& ad, const AdRequest& request) {
  ad.settings = CurrentSettings();
  ad.testDevices = !request.testDevices.empty();
  // A second request during a load replaces the first: there is one phase and one due time, so one
  // result comes of the two.
  ad.phase = Phase::Loading;
  ad.loadFrame = clock.Frame();
  // With the clock at 12.0 and a delay of 1, the load is due at 13.0. Unscaled time keeps it
  // running while the game's own time is slowed or stopped.
  ad.loadDoneAt = clock.UnscaledTime() + ad.settings.loadSeconds;
}

// Expects a load that Poll has found due. Leaves the advert Loaded or Failed, and writes the
// failure text only when it returns false.
bool SimulatedAdNetwork::State::FinishLoad(Ad& ad, std::string& failure) {
  if (!LooksLikeAdUnitId(ad.unit)) {
    // As the real network answers a placeholder or mistyped unit.
    failure = "Invalid ad unit ID";
    ad.phase = Phase::Failed;
    return false;
  }
  // Rates of 1 and 0 are settled without a draw, so they are certain and leave the random sequence
  // untouched. In between, 0.25 fills when the draw is below 250.
  const bool fills =
      ad.settings.fillRate >= 1 ||
      (ad.settings.fillRate > 0 && random.Range(0, 1000) < static_cast<int>(ad.settings.fillRate * 1000));
  if (!fills) {
    failure = ad.settings.failMessage;
    ad.phase = Phase::Failed;
    return false;
  }
  ad.phase = Phase::Loaded;
  return true;
}

// --- Drawing ----------------------------------------------------------------------------

void SimulatedAdNetwork::State::BuildOverlay() {
  // Needs an attached scene. The parts are built once and then switched on and off by Sync, and
  // the order of the children counts: the panel comes after the banner to lie over it.
  Element& root = scene->Root().AddChild("AdOverlay");
  Stretch(root);
  // The overlay itself catches nothing; only its shown parts do.
  overlayAlive = &root.Add<FadeGroup>();
  overlay = &root;

  // The banner: a smart banner along the bottom edge, under a shown interstitial.
  Element& banner = root.AddChild("Banner");
  BottomStrip(banner, kBannerHeight);
  bannerStrip = &Surface(banner, kTextOnDark);

  Element& tag = banner.AddChild("AdTag");
  // Centred in the strip's height: 39 above, 72 for the tag and 39 below make 150.
  tag.layout = BoxLayout(32, 39, 96, 72);
  Surface(tag, kAmber, 16);
  ChildText(tag, "Label", "Ad", 36, kTextDark, true);

  Element& title = banner.AddChild("Title");
  // Starts 32 past the tag's right edge at 128 and is 888 wide, so it ends at 1048, 32 short of
  // the screen's edge.
  title.layout = BoxLayout(160, 22, kScreenWidth - 192, 60);
  Text(title, "Test banner", 44, kTextDark, true, TextAlign::Left);

  Element& sub = banner.AddChild("Reason");
  sub.layout = BoxLayout(160, 84, kScreenWidth - 192, 44);
  // Empty until Sync writes the reason of the banner being drawn; the interstitial's reason works
  // the same way.
  bannerReason = &Text(sub, "", 28, kMenuButton, false, TextAlign::Left);

  // The interstitial: full screen, over everything.
  Element& panel = root.AddChild("Interstitial");
  Stretch(panel);
  interstitialPanel = &panel.Add<FadeGroup>();
  Surface(panel, kBackdrop);  // also stops presses reaching the game underneath

  Element& badge = panel.AddChild("TestBadge");
  badge.layout = BoxLayout(48, 48, 336, 88);
  Surface(badge, kAmber, 28);
  ChildText(badge, "Label", "TEST ADVERT", 32, kTextDark, true);

  Element& close = panel.AddChild("CloseButton");
  // Begins at 800 and ends at 1032, which leaves the same margin of 48 as the badge has on the
  // left.
  close.layout = BoxLayout(kScreenWidth - 48 - 232, 48, 232, 88);
  Surface(close, kMenuButton, 28, 6);
  close.Add<Button>().AddListener([this] { CloseShown(); });
  ChildText(close, "Label", "Close", 36, kTextOnDark, true);

  Element& card = panel.AddChild("Card");
  // The top, 184, is the row of badge and button (48 + 88) plus another 48. Boxes inside the card
  // count from its corner, so a width of 1080 - 96 - 96 leaves 48 on either side.
  card.layout = BoxLayout(48, 184, kScreenWidth - 96, 1688);
  Surface(card, kBand, 28, 6);

  Element& art = card.AddChild("Art");
  art.layout = BoxLayout(48, 48, kScreenWidth - 96 - 96, 640);
  Surface(art, kMenuButton, 28);
  ChildText(art, "Mark", "AD", 220, kTextSecondary, true);

  Element& headline = card.AddChild("Headline");
  headline.layout = BoxLayout(48, 736, kScreenWidth - 96 - 96, 96);
  Text(headline, "Test advert", 72, kTextOnDark, true);

  Element& reason = card.AddChild("Reason");
  reason.layout = BoxLayout(48, 840, kScreenWidth - 96 - 96, 56);
  interstitialReason = &Text(reason, "", 36, kAmber, true);

  Element& body = card.AddChild("Body");
  body.layout = BoxLayout(48, 928, kScreenWidth - 96 - 96, 320);
  Label& bodyText = Text(body,
                         "Adverts appear here between games. This one is simulated on this computer: "
                         "nothing is downloaded, and Visit opens nothing.",
                         36, kTextSecondary);
  bodyText.wrap = true;

  Element& visit = card.AddChild("VisitButton");
  // Placed from the card's bottom: 1688 - 48 - 140 = 1500, so the button ends at 1640. A change of
  // the card's height must be made here too.
  visit.layout = BoxLayout(48, 1688 - 48 - 140, kScreenWidth - 96 - 96, 140);
  Surface(visit, kAmber, 28, 6);
  visit.Add<Button>().AddListener([this] { VisitShown(); });
  ChildText(visit, "Label", "Visit", 44, kTextDark, true);

  // Both parts start switched off; Sync turns on whichever has an advert to draw.
  panel.SetActive(false);
  banner.SetActive(false);
}

// Works out what should be visible from the phases alone, so it may run at any time and as often
// as needed. Without a live overlay it does nothing, and the next one built catches up.
void SimulatedAdNetwork::State::Sync() {
  if (!OverlayLive()) return;
  auto shown = showing.lock();
  // An advert that was destroyed or dropped while up fails this test, which is how its panel comes
  // down.
  const bool interstitialUp = shown && shown->ad.phase == Phase::Showing;
  if (FadeGroup* panel = interstitialPanel.Get()) {
    if (interstitialUp) {
      if (Label* reason = interstitialReason.Get()) reason->text = ReasonFor(shown->ad.unit, shown->ad.testDevices);
      // Rises in a straight line over 0.2 seconds: 0.05 seconds after Show the alpha is 0.25, and
      // the clamp holds it at 1 afterwards.
      panel->alpha = static_cast<float>(std::clamp((clock.UnscaledTime() - shownAt) / kFadeInSeconds, 0.0, 1.0));
    }
    if (panel->GetElement().ActiveSelf() != interstitialUp) panel->GetElement().SetActive(interstitialUp);
  }

  // The newest banner on screen is the one drawn.
  std::shared_ptr<Banner> onScreen;
  // Runs from the back because new banners are appended. When the newest is hidden or not loaded,
  // an older one can take its place.
  for (auto it = banners.rbegin(); it != banners.rend() && !onScreen; ++it) {
    if (auto b = it->lock(); b && b->OnScreen()) onScreen = b;
  }
  if (Picture* strip = bannerStrip.Get()) {
    if (onScreen) {
      if (Label* reason = bannerReason.Get()) reason->text = ReasonFor(onScreen->ad.unit, onScreen->ad.testDevices);
    }
    const bool up = onScreen != nullptr;
    if (strip->GetElement().ActiveSelf() != up) strip->GetElement().SetActive(up);
  }
}

// Serves both the Close button and Back; the phase test makes a second call for the same showing
// do nothing, so the closed event is queued once.
void SimulatedAdNetwork::State::CloseShown() {
  auto shown = showing.lock();
  if (!shown || shown->ad.phase != Phase::Showing) return;
  shown->ad.phase = Phase::Spent;  // an interstitial is shown once
  showing.reset();
  Sync();
  // The event holds the advert weakly: if the owner lets go of it before the next Poll, the event
  // is dropped and the advert is not kept alive for it.
  std::weak_ptr<Interstitial> ad = shown;
  Queue([ad] {
    if (auto a = ad.lock()) a->OnAdClosed.Fire();
  });
}

// The phase stays as it is, so pressing Visit twice queues two events.
void SimulatedAdNetwork::State::VisitShown() {
  auto shown = showing.lock();
  if (!shown || shown->ad.phase != Phase::Showing) return;
  // The player would be in the browser now; the advert stays up until it is closed or
  // its owner destroys it.
  std::weak_ptr<Interstitial> ad = shown;
  Queue([ad] {
    if (auto a = ad.lock()) a->OnAdLeavingApplication.Fire();
  });
}

// --- The network ------------------------------------------------------------------------

SimulatedAdNetwork::SimulatedAdNetwork(GameClock& clock, std::uint64_t seed)
    : state_(std::make_shared<State>(clock, seed)) {
  // The network cannot be copied, so this address stays good for its lifetime, and a change to
  // defaults applies from the next request.
  state_->defaults = &defaults;
}

SimulatedAdNetwork::~SimulatedAdNetwork() { state_->defaults = nullptr; }

// The returned pointer is the only strong one. An owner that drops it loses the advert, together
// with its load and its events.
std::shared_ptr<InterstitialAd> SimulatedAdNetwork::CreateInterstitial(const std::string& adUnitId) {
  auto ad = std::make_shared<State::Interstitial>(state_, adUnitId);
  // Clears out dead entries on creation, so the list does not grow with adverts long gone.
  std::erase_if(state_->interstitials, [](const auto& w) { return w.expired(); });
  state_->interstitials.push_back(ad);
  return ad;
}

std::shared_ptr<BannerView> SimulatedAdNetwork::CreateBanner(const std::string& adUnitId, AdSize, AdPosition) {
  // Smart banner at the bottom is the only size and position the game asks for.
  auto ad = std::make_shared<State::Banner>(state_, adUnitId);
  std::erase_if(state_->banners, [](const auto& w) { return w.expired(); });
  state_->banners.push_back(ad);
  return ad;
}

void SimulatedAdNetwork::Poll() {
  State& s = *state_;
  const std::uint64_t now = s.clock.Frame();
  const double time = s.clock.UnscaledTime();

  // Waits for the scene to have begun, and builds again if the overlay was removed from a scene
  // still attached.
  if (s.scene && !s.OverlayLive() && s.scene->Begun()) s.BuildOverlay();

  // Back closes a shown interstitial and goes no further, as on a phone.
  auto shown = s.showing.lock();
  if (s.scene && shown && shown->ad.phase == Phase::Showing) {
    Input& input = s.scene->GetHost().input;
    if (input.GetKeyDown(Key::Back)) {
      // The frame is taken out, stripped of Back and put back, so code that asks later in this
      // frame does not see the key. With no interstitial up, Back is left to the game.
      FrameInput frame = input.Current();
      std::erase(frame.keysDown, Key::Back);
      input.SetFrame(std::move(frame));
      s.CloseShown();
    }
  }

  // Events of earlier frames, in the order they were queued.
  std::vector<State::Pending> due;
  // Moves events from this frame to the front and due ones behind the split, each group in its old
  // order: at frame 7, events from 6, 7, 6 become 7 | 6, 6. A close by Back just above is stamped
  // with this frame, so it waits.
  auto split = std::stable_partition(s.pending.begin(), s.pending.end(),
                                     [now](const State::Pending& p) { return p.queuedInFrame >= now; });
  due.assign(std::make_move_iterator(split), std::make_move_iterator(s.pending.end()));
  // Taken out before any fires: a handler may queue more, which would otherwise grow the vector
  // being walked.
  s.pending.erase(split, s.pending.end());
  for (auto& p : due) p.fire();

  // Loads whose time has come, interstitials first. The lists are copies, because a handler
  // may start a new request.
  const auto finishDueLoads = [&](auto adverts) {
    for (auto& weak : adverts) {
      auto ad = weak.lock();
      // The frame test holds even for a delay of 0, so a handler that requests again from a
      // failure cannot have that load end in this same Poll. The epsilon lets a time that rounding
      // left just short count as reached.
      if (!ad || ad->ad.phase != Phase::Loading || now <= ad->ad.loadFrame ||
          time + GameClock::kEpsilon < ad->ad.loadDoneAt) {
        continue;
      }
      std::string failure;
      // A failure fires here directly, while a fill raises no event: the owner learns of it from
      // IsLoaded.
      if (!s.FinishLoad(ad->ad, failure)) ad->OnAdFailedToLoad.Fire(failure);
    }
  };
  finishDueLoads(s.interstitials);
  finishDueLoads(s.banners);

  // Comes last so that whatever the handlers and loads above changed is drawn in this frame.
  s.Sync();
}

void SimulatedAdNetwork::AttachScene(Scene& scene) {
  // Attaching the same scene again must keep the overlay, or Poll would build a second one in it.
  if (state_->scene == &scene) return;
  state_->scene = &scene;
  // The old elements belong to the old scene, so they are forgotten, not deleted. The other
  // references may stay: Sync stops at the missing overlay, and BuildOverlay replaces them.
  state_->overlay = nullptr;
  state_->overlayAlive = {};
}

void SimulatedAdNetwork::DetachScene(Scene& scene) {
  // A late detach of a former scene must not disturb the one attached since.
  if (state_->scene != &scene) return;
  // The scene is going away with its elements; only forget them.
  state_->scene = nullptr;
  state_->overlay = nullptr;
  state_->overlayAlive = {};
  state_->interstitialPanel = {};
  state_->interstitialReason = {};
  state_->bannerStrip = {};
  state_->bannerReason = {};
}

Element* SimulatedAdNetwork::Overlay() const { return state_->OverlayLive() ? state_->overlay : nullptr; }

std::unique_ptr<AdSdk> MakeSimulatedAdNetwork(GameClock& clock, std::uint64_t seed) {
  return std::make_unique<SimulatedAdNetwork>(clock, seed);
}

}  // namespace trivium

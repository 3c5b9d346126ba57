#include "menus/player_settings.h"

#include <array>

#include "core/player_settings.h"
#include "core/scene/element.h"
#include "core/scene/scene.h"
#include "core/scene/ui.h"
#include "core/services/device.h"
#include "core/services/host.h"

namespace trivium {
namespace {

// Text this large or larger (titles) keeps its size with Larger text on.
constexpr float kLargestScaledText = 64;

// The label that names a switch's state is the first label among its track's children.
Label* StateLabel(Element* track) {
  if (!track) return nullptr;
  for (std::size_t i = 0; i < track->ChildCount(); ++i) {
    if (Label* label = track->Child(i)->Get<Label>()) return label;
  }
  return nullptr;
}

}  // namespace

void PlayerSettings::Reflect(FieldVisitor& v) {
  v.View("FullscreenButton", FullscreenButton, ViewNeed::Optional);
  v.View("LargerTextButton", LargerTextButton, ViewNeed::Optional);
  v.View("ReduceMotionButton", ReduceMotionButton, ViewNeed::Optional);
  v.ColorValue("OnColor", OnColor);
  v.ColorValue("OffColor", OffColor);
}

void PlayerSettings::Operations(OperationTable& ops) {
  ops.Add("ToggleFullscreen", [this] { ToggleFullscreen(); });
  ops.Add("ToggleLargerText", [this] { ToggleLargerText(); });
  ops.Add("ToggleReduceMotion", [this] { ToggleReduceMotion(); });
}

void PlayerSettings::Awake() {
  Host& host = GetHost();
  // A player who left the game in full screen finds it so again.
  if (host.device.CanFillScreen() && host.prefs.GetInt(kFullscreenKey, 0) == 1) host.device.SetFillScreen(true);
  fullscreenShown_ = host.device.FillsScreen();
  Show(FullscreenButton, "Full screen", fullscreenShown_);
  Show(LargerTextButton, "Larger text", TextLarger(host.prefs));
  Show(ReduceMotionButton, "Reduce motion", MotionReduced(host.prefs));
  ApplyTextSize();
}

void PlayerSettings::Update() {
  // F11, or the window manager, may change it behind the switch's back.
  Host& host = GetHost();
  const bool fills = host.device.FillsScreen();
  if (fills == fullscreenShown_) return;
  fullscreenShown_ = fills;
  host.prefs.SetInt(kFullscreenKey, fills ? 1 : 0);
  Show(FullscreenButton, "Full screen", fills);
}

void PlayerSettings::ToggleFullscreen() {
  Host& host = GetHost();
  if (!host.device.CanFillScreen()) return;
  const bool on = !host.device.FillsScreen();
  host.device.SetFillScreen(on);
  fullscreenShown_ = host.device.FillsScreen();
  host.prefs.SetInt(kFullscreenKey, fullscreenShown_ ? 1 : 0);
  Show(FullscreenButton, "Full screen", fullscreenShown_);
}

void PlayerSettings::ToggleLargerText() {
  PreferenceStore& prefs = GetHost().prefs;
  const bool on = !TextLarger(prefs);
  prefs.SetInt(kLargerTextKey, on ? 1 : 0);
  Show(LargerTextButton, "Larger text", on);
  ApplyTextSize();
}

void PlayerSettings::ToggleReduceMotion() {
  PreferenceStore& prefs = GetHost().prefs;
  const bool on = !MotionReduced(prefs);
  prefs.SetInt(kReduceMotionKey, on ? 1 : 0);
  Show(ReduceMotionButton, "Reduce motion", on);
}

void PlayerSettings::Show(Element* track, const char* name, bool on) {
  if (!track) return;
  if (Picture* picture = track->Get<Picture>()) picture->color = on ? OnColor : OffColor;
  if (Label* label = StateLabel(track)) label->text = std::string(name) + (on ? " ON" : " OFF");
}

void PlayerSettings::ApplyTextSize() {
  const float scale = TextLarger(GetHost().prefs) ? kLargerTextScale : 1.0f;
  GetScene().Walk([&](Element& e) {
    for (const auto& c : e.Components()) {
      auto* label = dynamic_cast<Label*>(c.get());
      if (!label) continue;
      // A size that is not the one set here last (a label new since, or one the game sized
      // itself) is the label's own.
      auto [it, fresh] = labelSizes_.try_emplace(label, Sized{label->fontSize, label->fontSize, label->shrinkToFit});
      if (!fresh && it->second.set != label->fontSize)
        it->second = Sized{label->fontSize, label->fontSize, label->shrinkToFit};
      // Titles are large already; the rest grows, and shrinks back only where it would not fit.
      const float own = it->second.own;
      label->fontSize = own < kLargestScaledText ? own * scale : own;
      label->shrinkToFit = it->second.shrinks || scale != 1.0f;
      it->second.set = label->fontSize;
    }
  });
}

void ShownWhere::Reflect(FieldVisitor& v) {
  static constexpr std::array<const char*, 3> kNeeds{"Keyboard", "Vibration", "FullScreen"};
  int need = static_cast<int>(Needs);
  v.Enum("Needs", need, kNeeds);
  Needs = static_cast<Need>(need);
}

void ShownWhere::Awake() {
  const Device& device = GetHost().device;
  bool has = true;
  switch (Needs) {
    case Need::Keyboard: has = device.HasKeyboard(); break;
    case Need::Vibration: has = device.CanVibrate(); break;
    case Need::FullScreen: has = device.CanFillScreen(); break;
  }
  if (!has) GetElement().SetActive(false);
}

}  // namespace trivium

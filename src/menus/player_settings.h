#pragma once
// The settings page's switches of the game's own, beside Sound and Vibration: Full screen
// (where the device can fill the screen; F11 on the desktop switches it too), Larger text
// and Reduce motion. Each shows its state as the specified switches do (green and "ON",
// red and "OFF", on the track and its label) and keeps it in the preference store
// (player_settings.h of core). Larger text takes effect at once on every label and field
// of the scene; Reduce motion is honoured by what moves (the pulse, the shake, the wheel).
#include <map>
#include <string>

#include "core/scene/component.h"
#include "core/types.h"

namespace trivium {

class Element;
class Label;

class PlayerSettings final : public ComponentKind<"PlayerSettings"> {
 public:
  void Reflect(FieldVisitor& v) override;
  void Operations(OperationTable& ops) override;
  // At the scene's start, before any screen shows: the stored settings take effect.
  void Awake() override;
  void Update() override;

  void ToggleFullscreen();
  void ToggleLargerText();
  void ToggleReduceMotion();

  // The switches' tracks, each holding the label that names its state (as SoundButton).
  Element* FullscreenButton = nullptr;
  Element* LargerTextButton = nullptr;
  Element* ReduceMotionButton = nullptr;
  Color OnColor{0, 1, 0, 1};
  Color OffColor{1, 0, 0, 1};

 private:
  void Show(Element* track, const char* name, bool on);
  void ApplyTextSize();

  bool fullscreenShown_ = false;
  // Every label's own size, as the scene gave it, and the size set here from it last.
  struct Sized {
    float own = 0;
    float set = 0;
    bool shrinks = false;  // the label's own shrink-to-fit
  };
  std::map<Label*, Sized> labelSizes_;
};

// An element that only applies where the device has what it needs (a keyboard for a hint
// of the keys, a vibrator for the Vibration switch, full screen for its switch): hidden at
// start elsewhere.
class ShownWhere final : public ComponentKind<"ShownWhere"> {
 public:
  enum class Need { Keyboard, Vibration, FullScreen };
  void Reflect(FieldVisitor& v) override;
  void Awake() override;

  Need Needs = Need::Keyboard;
};

}  // namespace trivium

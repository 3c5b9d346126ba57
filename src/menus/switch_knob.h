#pragma once
// The knob of a settings switch: its parent is the switch's track, whose colour the game sets
// (green on, red off); the knob slides to the right end while the track shows the on colour
// and to the left end otherwise, so the state reads at a glance and not by colour alone.
#include "core/scene/component.h"
#include "core/types.h"

namespace trivium {

class Picture;

class SwitchKnob final : public ComponentKind<"SwitchKnob"> {
 public:
  void Reflect(FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  Color OnColor{0, 1, 0, 1};
  float Inset = 6;        // pixels between the knob and the track's ends
  float Seconds = 0.15f;  // the slide

 private:
  float Target() const;
  Picture* track_ = nullptr;
  float x_ = -1;  // the knob's left edge in the track; negative before the first update
};

}  // namespace trivium

#pragma once
// A bar beside the countdown label that drains smoothly with the scaled clock between the
// countdown's one-second steps, turns to the warning colour with the label, stands still
// while the game is paused or the question judged, and hides with the label (it is the
// label's child).
#include "core/types.h"
#include "quiz/play_effect.h"

namespace trivium {

class Picture;

class CountdownBar final : public ComponentKind<"CountdownBar", PlayEffect> {
 public:
  void Reflect(FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  Color WarningColor{0.961f, 0.620f, 0.043f, 1};  // amber
  float WarningSeconds = 5;

 private:
  Picture* bar_ = nullptr;
  Color normal_;
  float seenTimeLeft_ = -1;
  bool seenOpen_ = false;
  double stepStart_ = 0;  // scaled time at which TimeLeft took its present value
};

}  // namespace trivium

#pragma once
// Makes its element pulse: shrink to MinimumScale, grow back to MaximumScale, again and
// again while the element is shown. Hidden, it rests at scale 1 and starts over with a
// single pulse when shown again.
#include "core/routine.h"
#include "core/scene/component.h"
#include "core/tween.h"
#include "core/types.h"

namespace trivium {

class UIAnimator final : public ComponentKind<"UIAnimator"> {
 public:
  void Reflect(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  Vec3 MinimumScale{0.8f, 0.8f, 0.8f};
  Vec3 MaximumScale{1, 1, 1};
  float DurationInSecs = 1;

 private:
  Routine ScaleAnimation();
  void OnShrunk();
  void OnGrown();

  RoutineHandle co;
  Element* thisTransform = nullptr;
  TweenHandle pulse_;  // the scale tween of the running pulse
};

}  // namespace trivium

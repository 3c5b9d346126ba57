#include "menus/ui_animator.h"

#include "core/player_settings.h"
#include "core/scene/element.h"
#include "core/services/host.h"

namespace trivium {

void UIAnimator::Reflect(FieldVisitor& v) {
  v.Vector3("MinimumScale", MinimumScale);
  v.Vector3("MaximumScale", MaximumScale);
  v.Float("DurationInSecs", DurationInSecs, FieldRole::Editor, {0, 600});
}

void UIAnimator::OnEnable() {
  thisTransform = &GetElement();
  co = GetHost().scheduler.Start(this, ScaleAnimation());
}

void UIAnimator::OnDisable() {
  // The pulse stops at once: no tween of it runs or starts while the element is hidden.
  co.Stop();
  pulse_.Kill();
  if (thisTransform) thisTransform->scale = Vec3{1, 1, 1};
}

void UIAnimator::OnDestroy() {
  // The tween's callback calls back into this component.
  co.Stop();
  pulse_.Kill();
}

Routine UIAnimator::ScaleAnimation() {
  // With Reduce motion the pulse keeps its beat and stays at its full size.
  const Vec3 to = MotionReduced(GetHost().prefs) ? MaximumScale : MinimumScale;
  pulse_ = GetHost().tweens.Scale(*thisTransform, to, DurationInSecs, [this] { OnShrunk(); });
  co_await WaitNextFrame{};
}

void UIAnimator::OnShrunk() {
  pulse_ = GetHost().tweens.Scale(*thisTransform, MaximumScale, DurationInSecs, [this] { OnGrown(); });
}

void UIAnimator::OnGrown() {
  if (GetElement().ActiveInHierarchy()) {
    co = GetHost().scheduler.Start(this, ScaleAnimation());
  } else {
    co.Stop();
  }
}

}  // namespace trivium

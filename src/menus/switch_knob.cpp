/*
 * Polls the track's colour each frame and moves the knob to match. Start finds the parent's
 * Picture, Target turns its colour into a left edge, and Update steps x_ towards that.
 */
#include "menus/switch_knob.h"

#include <algorithm>
#include <cmath>

#include "core/clock.h"
#include "core/scene/element.h"
#include "core/scene/ui.h"
#include "core/services/host.h"

namespace trivium {

void SwitchKnob::Reflect(FieldVisitor& v) {
  v.ColorValue("OnColor", OnColor);
  v.Float("Inset", Inset, FieldRole::Editor, {0, 100});
  v.Float("Seconds", Seconds, FieldRole::Editor, {0, 2});
}

void SwitchKnob::Start() {
  Element* track = GetElement().Parent();
  track_ = track ? track->Get<Picture>() : nullptr;
}

float SwitchKnob::Target() const {
  const Element* track = GetElement().Parent();
  const bool on = track_ && track_->color == OnColor;
  const float width = track ? track->layout.sizeDelta.x : 0;
  // The knob's own width comes off too: track 100, knob 30 and Inset 6 give 64 when on, 6 when
  // off.
  return on ? width - Inset - GetElement().layout.sizeDelta.x : Inset;
}

void SwitchKnob::Update() {
  const float target = Target();
  // The first look puts it in place; a toggle then slides it from end to end.
  if (x_ < 0 || Seconds <= 0) {
    x_ = target;
  } else {
    const Element* track = GetElement().Parent();
    // The floor of 1 keeps a narrow track from giving a zero or negative travel.
    const float travel =
        std::max(1.0f, (track ? track->layout.sizeDelta.x : 0) - 2 * Inset - GetElement().layout.sizeDelta.x);
    // The whole travel takes Seconds: 58 in 0.15 s is about 6.4 per 1/60 s frame.
    const float step = static_cast<float>(GetHost().clock.DeltaTime()) / Seconds * travel;
    x_ = x_ < target ? std::min(target, x_ + step) : std::max(target, x_ - step);
  }
  Element& knob = GetElement();
  knob.layout.anchorMin = knob.layout.anchorMax = {0, 1};
  knob.layout.pivot = {0, 1};
  knob.layout.anchoredPosition.x = x_;
}

}  // namespace trivium

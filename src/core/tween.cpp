/*
 * Animates alpha and scale by keeping, for each tween, a closure that writes an interpolated value
 * to its target. The starters capture the target's present value as the origin and hand the
 * closure to Add, which stamps the start time; Advance then runs the closures and drops what has
 * ended. The tweener owns the states and handles only watch them, so a handle to a dropped tween
 * reads as inactive.
 */
#include "core/tween.h"

#include <algorithm>

#include "core/scene/element.h"
#include "core/scene/ui.h"

namespace trivium {

struct TweenState {
  // Only compared by address, in KillAll. The closures hold raw pointers to their targets, so an
  // element's tweens must be killed before it goes away.
  const Element* owner = nullptr;
  std::function<void(float)> apply;  // eased progress 0..1 to the target's value
  std::function<void()> onComplete;
  double start = 0;     // scaled time
  double duration = 0;  // scaled seconds
  Ease ease = Ease::OutQuad;
  bool killed = false;
  bool complete = false;
  bool Live() const { return !killed && !complete; }
};

namespace {

float Eased(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear: return t;
    // Starts fast and slows towards the end: halfway through the time, 0.5 * 1.5 = 0.75 of the
    // change is done.
    case Ease::OutQuad: return t * (2 - t);
  }
  return t;
}

float Lerp(float from, float to, float t) { return from + (to - from) * t; }

}  // namespace

void TweenHandle::Kill() {
  if (auto s = state_.lock()) s->killed = true;
}

bool TweenHandle::Active() const {
  auto s = state_.lock();
  return s && s->Live();
}

TweenHandle Tweener::FadeAlpha(FadeGroup& group, float to, double seconds, std::function<void()> onComplete) {
  const float from = group.alpha;
  FadeGroup* target = &group;
  return Add(
      group.GetElement(), [target, from, to](float t) { target->alpha = Lerp(from, to, t); }, seconds,
      std::move(onComplete));
}

TweenHandle Tweener::FadeAlpha(Picture& picture, float to, double seconds, std::function<void()> onComplete) {
  const float from = picture.color.a;
  Picture* target = &picture;
  return Add(
      picture.GetElement(), [target, from, to](float t) { target->color.a = Lerp(from, to, t); }, seconds,
      std::move(onComplete));
}

TweenHandle Tweener::Scale(Element& element, Vec3 to, double seconds, std::function<void()> onComplete) {
  const Vec3 from = element.scale;
  Element* target = &element;
  return Add(
      element,
      [target, from, to](float t) {
        target->scale = Vec3{Lerp(from.x, to.x, t), Lerp(from.y, to.y, t), Lerp(from.z, to.z, t)};
      },
      seconds, std::move(onComplete));
}

TweenHandle Tweener::Add(const Element& owner, std::function<void(float)> apply, double seconds,
                         std::function<void()> onComplete) {
  auto state = std::make_shared<TweenState>();
  state->owner = &owner;
  state->apply = std::move(apply);
  state->onComplete = std::move(onComplete);
  state->start = clock_.Time();
  state->duration = seconds > 0 ? seconds : 0;
  state->ease = defaultEase;
  tweens_.push_back(state);
  return TweenHandle(state);
}

void Tweener::Advance() {
  // Tweens started by a completion callback wait for the next frame, so a chain of
  // zero-length tweens cannot spin forever inside one frame.
  const std::size_t count = tweens_.size();
  const double now = clock_.Time();
  for (std::size_t i = 0; i < count; ++i) {
    // A callback may start tweens and so reallocate the vector; the index and this copied pointer
    // stay valid through that.
    std::shared_ptr<TweenState> tween = tweens_[i];
    if (!tween->Live()) continue;
    // A zero duration finishes at the first advance, which also keeps it out of the division
    // below.
    const bool done = tween->duration <= 0 || clock_.Reached(tween->start + tween->duration);
    float progress = 1;
    // Started at 2 s for 4 s, a tween at 3 s has progress 0.25, which OutQuad eases to 0.4375.
    if (!done) progress = static_cast<float>(std::clamp((now - tween->start) / tween->duration, 0.0, 1.0));
    tween->apply(done ? 1.0f : Eased(tween->ease, progress));
    if (!done) continue;
    // Set before the callback runs, so that a handle asked from inside it already reads as
    // inactive.
    tween->complete = true;
    if (tween->onComplete) {
      auto callback = std::move(tween->onComplete);
      callback();
    }
  }
  std::erase_if(tweens_, [](const auto& t) { return !t->Live(); });
}

void Tweener::KillAll(const Element& element) {
  for (auto& t : tweens_) {
    if (t->owner == &element) t->killed = true;
  }
}

void Tweener::KillAll() {
  // Only marks them, since a callback may call this while Advance is walking the vector; the erase
  // there removes them.
  for (auto& t : tweens_) t->killed = true;
}

std::size_t Tweener::ActiveCount() const {
  return static_cast<std::size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->Live(); }));
}

}  // namespace trivium

#pragma once
// Tweens on the scaled clock: fade a fade group's or a picture element's alpha, scale an
// element; each may run a callback when it completes. A tween dies with its element.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/clock.h"
#include "core/types.h"

namespace trivium {

class Element;
class FadeGroup;
class Picture;

enum class Ease { Linear, OutQuad };

struct TweenState;

class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::weak_ptr<TweenState> s) : state_(std::move(s)) {}
  void Kill();  // no callback
  bool Active() const;

 private:
  std::weak_ptr<TweenState> state_;
};

class Tweener {
 public:
  explicit Tweener(GameClock& clock) : clock_(clock) {}
  // The default ease of new tweens (the facility's default settings).
  Ease defaultEase = Ease::OutQuad;

  TweenHandle FadeAlpha(FadeGroup& group, float to, double seconds, std::function<void()> onComplete = {});
  TweenHandle FadeAlpha(Picture& picture, float to, double seconds, std::function<void()> onComplete = {});
  TweenHandle Scale(Element& element, Vec3 to, double seconds, std::function<void()> onComplete = {});

  // Frame phase: moves every tween to the current scaled time; completions run here.
  void Advance();
  void KillAll(const Element& element);  // the tweens whose target lives on element
  void KillAll();
  std::size_t ActiveCount() const;

 private:
  TweenHandle Add(const Element& owner, std::function<void(float)> apply, double seconds,
                  std::function<void()> onComplete);
  GameClock& clock_;
  std::vector<std::shared_ptr<TweenState>> tweens_;
};

}  // namespace trivium

#pragma once
// One frame, in this order: input (pointer, keys, text), per-frame updates, routines and
// delayed calls whose wait is over, tweens, render, end-of-frame routines, present, and
// the preference store's flush.
#include "core/services/host.h"
#include "core/services/input.h"

namespace trivium {

class Scene;

class FrameLoop {
 public:
  FrameLoop(Host& host, Scene& scene) : host_(host), scene_(scene) {}
  void Step(double dt, FrameInput input);
  bool render = true;  // unit tests may skip drawing

 private:
  bool presented_ = false;  // the first frame is on screen
  Host& host_;
  Scene& scene_;
};

}  // namespace trivium

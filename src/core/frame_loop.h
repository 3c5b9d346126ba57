#pragma once
// One frame, in this order: input (pointer, keys, text), per-frame updates, routines and
// delayed calls whose wait is over, tweens, render, end-of-frame routines, present, and
// the preference store's flush; then, once the first frame is up, a picture decoded ahead.
#include <memory>
#include <vector>

#include "core/services/host.h"
#include "core/services/input.h"
#include "core/types.h"

namespace trivium {

class FrameTimer;
class Scene;

class FrameLoop {
 public:
  FrameLoop(Host& host, Scene& scene) : host_(host), scene_(scene) {}
  void Step(double dt, FrameInput input);
  bool render = true;  // unit tests may skip drawing
  // From the second frame on, one picture of the scene a frame is handed to the worker to
  // be decoded ahead, so the first frame of a screen the player opens later does not decode
  // its pictures itself (the category tiles: some 10 ms). Off where the worker is the frame
  // thread itself (the browser) and on the simulation host, whose tests count the decodes.
  bool decodePicturesAhead = false;
  // Where those go: the host's worker unless set (a lane of threads of its own lets a
  // script, whose worker runs inside the frame, decode them ahead too).
  Worker* aheadWorker = nullptr;
  // Times every frame from its first step to its last when set (the runner's `timing`, the
  // window's --frame-log); off by default.
  FrameTimer* timer = nullptr;
  // Before the first frame: hands the pictures that the scene shows as it loads (those of
  // its active elements on screen) to `worker`, which decodes them while the first frame
  // is set up. A frame that draws one before the worker is done waits for it, so this
  // changes when the work is done, never what a frame shows.
  void DecodeShownPicturesAhead(Worker& worker);

 private:
  void DecodeOnePictureAhead();

  bool presented_ = false;  // the first frame is on screen
  bool aheadListed_ = false;
  std::vector<std::weak_ptr<const Sprite>> ahead_;  // last first: the next one to hand over
  Host& host_;
  Scene& scene_;
};

}  // namespace trivium

#include "core/frame_loop.h"

#include "core/clock.h"
#include "core/frame_timer.h"
#include "core/routine.h"
#include "core/scene/element.h"
#include "core/scene/scene.h"
#include "core/scene/ui.h"
#include "core/services/audio.h"
#include "core/services/download.h"
#include "core/services/host_extras.h"
#include "core/services/prefs.h"
#include "core/services/renderer.h"
#include "core/tween.h"

namespace trivium {

void FrameLoop::Step(double dt, FrameInput input) {
  if (timer) timer->BeginFrame();
  host_.clock.BeginFrame(dt);
  host_.downloads.Poll();
  host_.input.SetFrame(std::move(input));
  // After the input is in: what the game added may take some of it (a shown full-screen
  // advert takes the Back key, as on a phone).
  host_.extras.RunAfterFrameInput();
  // Components start before the frame's input reaches them (a press in the very first
  // frame finds the scene set up), and those that the input showed start before Update.
  scene_.RunStarts();
  scene_.DispatchInput(host_.input.Current());
  scene_.RunStarts();
  scene_.Update();
  host_.scheduler.RunReady();
  host_.tweens.Advance();
  if (render) host_.renderer.RenderScreen(scene_);
  host_.scheduler.RunEndOfFrame();
  if (render) host_.renderer.Present();
  if (!presented_) {
    presented_ = true;
    host_.audio.PrepareDevice();
  } else if (decodePicturesAhead) {
    DecodeOnePictureAhead();
  }
  scene_.FlushDestroyed();
  // Last: whatever the frame wrote is on disk before the next frame begins.
  host_.prefs.Flush();
  if (timer) timer->EndFrame(host_.clock.Frame());
}

void FrameLoop::DecodeShownPicturesAhead(Worker& worker) {
  std::vector<const Element*> walk{&scene_.Root()};
  while (!walk.empty()) {
    const Element* e = walk.back();
    walk.pop_back();
    if (!e->ActiveSelf() || e->Offscreen()) continue;
    if (const Picture* p = e->Get<Picture>(); p && p->picture) p->picture->DecodeAheadOn(worker);
    for (const auto& child : e->Children()) walk.push_back(child.get());
  }
}

void FrameLoop::DecodeOnePictureAhead() {
  if (!aheadListed_) {
    aheadListed_ = true;
    // Every picture the scene names, shown or not, in scene order.
    std::vector<const Element*> walk{&scene_.Root()};
    std::vector<std::weak_ptr<const Sprite>> inOrder;
    while (!walk.empty()) {
      const Element* e = walk.back();
      walk.pop_back();
      if (const Picture* p = e->Get<Picture>(); p && p->picture && p->picture->lazy) inOrder.push_back(p->picture);
      const auto& children = e->Children();
      for (auto it = children.rbegin(); it != children.rend(); ++it) walk.push_back(it->get());
    }
    ahead_.assign(inOrder.rbegin(), inOrder.rend());
  }
  while (!ahead_.empty()) {
    SpritePtr next = ahead_.back().lock();
    ahead_.pop_back();
    if (next) {
      next->DecodeAheadOn(aheadWorker ? *aheadWorker : host_.worker);
      return;
    }
  }
}

}  // namespace trivium

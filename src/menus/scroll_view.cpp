/*
 * Start records where the children rest, and from then on one offset describes the whole scroll:
 * ScrollTo clamps it and rewrites every recorded child's position as base plus offset, so rounding
 * never builds up. Update first turns wheel and drag input into a new offset, then lets the
 * keyboard focus correct it, so a focused button inside the view wins over the wheel.
 */
#include "menus/scroll_view.h"

#include <algorithm>

#include "core/scene/element.h"
#include "core/scene/scene.h"
#include "core/scene/ui.h"
#include "core/services/host.h"
#include "core/services/input.h"

namespace trivium {

void ScrollView::Reflect(FieldVisitor& v) {
  v.Float("WheelStep", WheelStep, FieldRole::Editor, {0, 2000});
  v.Float("EndPadding", EndPadding, FieldRole::Editor, {0, 1000});
  v.Float("BottomInset", BottomInset, FieldRole::Editor, {0, 1920});
}

ScreenRect ScrollView::View() const {
  ScreenRect box = GetElement().WorldRect();
  box.h = std::max(0.0f, box.h - BottomInset);
  return box;
}

void ScrollView::Start() {
  baseY_.clear();
  for (const auto& child : GetElement().Children()) baseY_.push_back(child->layout.anchoredPosition.y);
}

float ScrollView::MaxOffset() const {
  const Element& view = GetElement();
  const ScreenRect box = View();
  float bottom = box.y;
  for (const auto& child : view.Children()) {
    if (!child->ActiveSelf()) continue;
    const ScreenRect r = child->WorldRect();
    // A child ending at 1200 while scrolled by 100 counts as 1300; in a view ending at 1000 with
    // padding 48, the limit is 348 at any offset.
    bottom = std::max(bottom, r.y + r.h + offset_);  // where it ends at offset 0
  }
  return std::max(0.0f, bottom + EndPadding - (box.y + box.h));
}

void ScrollView::ScrollTo(float offset) {
  offset_ = std::clamp(offset, 0.0f, MaxOffset());
  const auto& children = GetElement().Children();
  // A child added after Start has no recorded base and is left where it is.
  for (std::size_t i = 0; i < children.size() && i < baseY_.size(); ++i) {
    children[i]->layout.anchoredPosition.y = baseY_[i] + offset_;
  }
}

void ScrollView::BringKeyFocusIntoView() {
  Button* focus = GetScene().KeyFocus();
  if (!focus) return;
  // Climbs to the direct child holding the focus; null means the focus lies outside this view,
  // which then stays put.
  const Element* e = &focus->GetElement();
  while (e && e->Parent() != &GetElement()) e = e->Parent();
  if (!e) return;
  const ScreenRect box = View();
  const ScreenRect r = focus->GetElement().WorldRect();
  // The row beyond the focus is kept in view too: the keyboard reaches only what a finger
  // could press, so the next row must be on screen before an arrow can move to it.
  const float ahead = r.h + 32;
  if (r.y - ahead < box.y) ScrollTo(offset_ - (box.y - (r.y - ahead)));
  else if (r.y + r.h + ahead > box.y + box.h) ScrollTo(offset_ + (r.y + r.h + ahead - (box.y + box.h)));
}

void ScrollView::Update() {
  const Element& view = GetElement();
  if (!view.ActiveInHierarchy()) {
    // A drag does not resume when the view is shown again.
    dragging_ = false;
    return;
  }
  const FrameInput& input = GetHost().input.Current();
  const ScreenRect box = View();
  float offset = offset_;
  if (input.wheel != 0) offset -= input.wheel * WheelStep;
  for (const PointerEvent& event : input.pointer) {
    if (event.type == PointerEvent::Type::Down) {
      dragging_ = box.Contains(event.x, event.y);
      lastY_ = event.y;
    } else if (event.type == PointerEvent::Type::Move && dragging_) {
      // Screen y grows downwards, so a finger moving up from 500 to 460 adds 40 to the offset.
      offset -= event.y - lastY_;
      lastY_ = event.y;
    } else if (event.type == PointerEvent::Type::Up) {
      dragging_ = false;
    }
  }
  if (offset != offset_) ScrollTo(offset);
  BringKeyFocusIntoView();
}

}  // namespace trivium

#include "core/scene/element.h"

#include <algorithm>

#include "core/scene/scene.h"
#include "core/services/renderer.h"

// Layout is worked out in y-up screen pixels, as the rectangle rules are stated, and only
// turned into the top-left, y-down screen rectangle at the end. Each element's own space
// uses the same numbers as its parent's, scaled about the element's pivot; the transform
// below maps that space onto the screen.

namespace trivium {
namespace {

struct Placement {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;      // own rectangle, in the parent's numbers (y up)
  float sx = 1, sy = 1, tx = 0, ty = 0;      // own space to screen
  float psx = 1, psy = 1, ptx = 0, pty = 0;  // the parent's space to screen
};

Placement Place(const Element& e) {
  Placement parent;
  if (const Element* p = e.Parent()) {
    Placement pp = Place(*p);
    parent.x0 = pp.x0;
    parent.y0 = pp.y0;
    parent.x1 = pp.x1;
    parent.y1 = pp.y1;
    parent.sx = pp.sx;
    parent.sy = pp.sy;
    parent.tx = pp.tx;
    parent.ty = pp.ty;
  } else {
    // The root stands in a frame of the whole screen.
    parent.x1 = static_cast<float>(kScreenWidth);
    parent.y1 = static_cast<float>(kScreenHeight);
  }

  Placement out;
  out.psx = parent.sx;
  out.psy = parent.sy;
  out.ptx = parent.tx;
  out.pty = parent.ty;
  const RectLayout& l = e.layout;
  if (e.hasLayout) {
    const float pw = parent.x1 - parent.x0;
    const float ph = parent.y1 - parent.y0;
    const float ax0 = parent.x0 + l.anchorMin.x * pw;
    const float ax1 = parent.x0 + l.anchorMax.x * pw;
    const float ay0 = parent.y0 + l.anchorMin.y * ph;
    const float ay1 = parent.y0 + l.anchorMax.y * ph;
    const float w = ax1 - ax0 + l.sizeDelta.x;
    const float h = ay1 - ay0 + l.sizeDelta.y;
    // The anchored position is the pivot's offset from the point of the anchor span that
    // sits at the pivot's fraction.
    const float pivotX = ax0 + (ax1 - ax0) * l.pivot.x + l.anchoredPosition.x;
    const float pivotY = ay0 + (ay1 - ay0) * l.pivot.y + l.anchoredPosition.y;
    out.x0 = pivotX - l.pivot.x * w;
    out.y0 = pivotY - l.pivot.y * h;
    out.x1 = out.x0 + w;
    out.y1 = out.y0 + h;
  } else {
    out.x0 = parent.x0;
    out.y0 = parent.y0;
    out.x1 = parent.x1;
    out.y1 = parent.y1;
  }

  const float px = out.x0 + (out.x1 - out.x0) * l.pivot.x;
  const float py = out.y0 + (out.y1 - out.y0) * l.pivot.y;
  out.sx = parent.sx * e.scale.x;
  out.sy = parent.sy * e.scale.y;
  out.tx = parent.sx * (1 - e.scale.x) * px + parent.tx;
  out.ty = parent.sy * (1 - e.scale.y) * py + parent.ty;
  return out;
}

ScreenRect ToScreen(float x0, float y0, float x1, float y1, float sx, float sy, float tx, float ty) {
  float X0 = sx * x0 + tx, X1 = sx * x1 + tx;
  float Y0 = sy * y0 + ty, Y1 = sy * y1 + ty;
  if (X1 < X0) std::swap(X0, X1);
  if (Y1 < Y0) std::swap(Y0, Y1);
  return ScreenRect{X0, static_cast<float>(kScreenHeight) - Y1, X1 - X0, Y1 - Y0};
}

}  // namespace

Element::Element(Scene& scene, std::string name, Element* parent)
    : scene_(&scene), name_(std::move(name)), parent_(parent) {}

Element::~Element() = default;

std::string Element::Path() const {
  if (!parent_) return "/";
  std::string parentPath = parent_->parent_ ? parent_->Path() : "";
  return parentPath + "/" + name_;
}

Element* Element::FindChild(std::string_view name) const {
  for (const auto& child : children_) {
    if (child->name_ == name && !scene_->Doomed(*child)) return child.get();
  }
  return nullptr;
}

Element& Element::AddChild(std::string name) {
  children_.push_back(std::make_unique<Element>(*scene_, std::move(name), this));
  return *children_.back();
}

bool Element::ActiveInHierarchy() const {
  for (const Element* e = this; e; e = e->parent_) {
    if (!e->activeSelf_) return false;
  }
  return true;
}

void Element::SetActive(bool active) {
  if (activeSelf_ == active) return;
  const bool was = ActiveInHierarchy();
  activeSelf_ = active;
  if (ActiveInHierarchy() != was) NotifyActivation(!was);
}

void Element::NotifyActivation(bool) { scene_->SyncActivation(*this); }

bool Element::OnOffscreenCanvas() const {
  for (const Element* e = this; e; e = e->parent_) {
    if (e->offscreen_) return true;
  }
  return false;
}

ScreenRect Element::WorldRect() const {
  Placement p = Place(*this);
  return ToScreen(p.x0, p.y0, p.x1, p.y1, p.sx, p.sy, p.tx, p.ty);
}

ScreenRect Element::UnscaledWorldRect() const {
  Placement p = Place(*this);
  return ToScreen(p.x0, p.y0, p.x1, p.y1, p.psx, p.psy, p.ptx, p.pty);
}

Vec2 Element::WorldScale() const {
  Vec2 s{1, 1};
  for (const Element* e = this; e; e = e->parent_) {
    s.x *= e->scale.x;
    s.y *= e->scale.y;
  }
  return s;
}

Component& Element::AddComponent(std::unique_ptr<Component> component) {
  component->element_ = this;
  components_.push_back(std::move(component));
  Component& added = *components_.back();
  scene_->OnComponentAdded(added);
  return added;
}

void Element::ComputeTransform(float& sx, float& sy, float& tx, float& ty) const {
  Placement p = Place(*this);
  sx = p.sx;
  sy = p.sy;
  tx = p.tx;
  ty = p.ty;
}

void Element::LocalRectYUp(float& x0, float& y0, float& x1, float& y1) const {
  Placement p = Place(*this);
  x0 = p.x0;
  y0 = p.y0;
  x1 = p.x1;
  y1 = p.y1;
}

}  // namespace trivium

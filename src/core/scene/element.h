#pragma once
// A node of the scene tree: a name, an own active flag, children by index, a transform
// (scale about the pivot) and a layout rectangle, carrying components.
//
// Layout follows the usual UI-toolkit rectangle: anchors are fractions of the parent's
// rectangle measured from its bottom-left corner, the pivot is a fraction of the
// element's own size, the anchored position is the pivot's offset from the anchor
// reference point, and the size offset is added to the anchored span. Screen rectangles
// are reported top-left, y down, in logical screen pixels.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/scene/component.h"
#include "core/types.h"

namespace trivium {

class Scene;

struct RectLayout {
  Vec2 anchorMin{0, 0};
  Vec2 anchorMax{1, 1};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{0, 0};
  bool operator==(const RectLayout&) const = default;
};

// A fixed rectangle of w by h whose top-left corner lies (x, y) from the parent's top-left
// corner, y down: what a scene file's "box" says.
inline RectLayout BoxLayout(float x, float y, float w, float h) {
  return RectLayout{
      .anchorMin = {0, 1}, .anchorMax = {0, 1}, .pivot = {0, 1}, .anchoredPosition = {x, -y}, .sizeDelta = {w, h}};
}

class Element {
 public:
  Element(Scene& scene, std::string name, Element* parent);
  ~Element();
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;

  const std::string& Name() const { return name_; }
  std::string Path() const;  // "/MenuCanvas/Homepage/Play"
  Scene& GetScene() const { return *scene_; }
  Element* Parent() const { return parent_; }
  std::size_t ChildCount() const { return children_.size(); }
  Element* Child(std::size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
  Element* FindChild(std::string_view name) const;
  Element& AddChild(std::string name);
  const std::vector<std::unique_ptr<Element>>& Children() const { return children_; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const;
  // Fires OnEnable/OnDisable on every component whose active-in-hierarchy state changes.
  void SetActive(bool active);

  // Off-screen canvases are drawn only by a capture, never on the screen, and take no input.
  bool Offscreen() const { return offscreen_; }
  void SetOffscreen(bool offscreen) { offscreen_ = offscreen; }
  bool OnOffscreenCanvas() const;

  Vec3 scale{1, 1, 1};
  // Degrees clockwise about the middle of the element's rectangle. Only the element's own
  // picture is drawn turned (the category wheel); its children, its layout and the hit test
  // are not turned.
  float rotation = 0;
  RectLayout layout;
  bool hasLayout = true;

  // The rectangle on screen, with the scales of this element and its parents applied.
  ScreenRect WorldRect() const;
  // The rectangle before this element's own scale (its parents' scales applied).
  ScreenRect UnscaledWorldRect() const;
  // Product of the scales from the root down to this element.
  Vec2 WorldScale() const;

  template <class T>
  T* Get() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  T* GetInChildren() const {  // this element first, then depth-first
    if (auto* t = Get<T>()) return t;
    for (const auto& child : children_) {
      if (auto* t = child->GetInChildren<T>()) return t;
    }
    return nullptr;
  }
  template <class T>
  T* GetInParent() const {
    for (const Element* e = this; e; e = e->parent_) {
      if (auto* t = e->Get<T>()) return t;
    }
    return nullptr;
  }
  // Adds a component; it awakes at once when the scene is already running.
  template <class T, class... Args>
  T& Add(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    AddComponent(std::move(owned));
    return ref;
  }
  Component& AddComponent(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

 private:
  friend class Scene;
  void NotifyActivation(bool nowActive);
  void ComputeTransform(float& sx, float& sy, float& tx, float& ty) const;  // local-to-screen (y-up)
  void LocalRectYUp(float& x0, float& y0, float& x1, float& y1) const;      // in parent's space

  Scene* scene_;
  std::string name_;
  Element* parent_;
  std::vector<std::unique_ptr<Element>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool offscreen_ = false;
};

}  // namespace trivium

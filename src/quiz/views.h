#pragma once
// The controller holds its views as elements found by name; these helpers reach the
// component a view stands for and treat an absent optional view as "nothing to do".
#include <functional>
#include <memory>
#include <string>

#include "core/scene/element.h"
#include "core/scene/reflect.h"
#include "core/scene/ui.h"

namespace trivium::views {

// A picture made from a decoded bitmap, standing on its bottom centre as the question
// pictures and the screenshot do.
inline SpritePtr PictureOfBitmap(std::shared_ptr<const Bitmap> bitmap, std::string name) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = std::move(name);
  sprite->bitmap = std::move(bitmap);
  sprite->pivot = {0.5f, 0};
  return sprite;
}

template <class T>
T* Get(Element* e) {
  return e ? e->Get<T>() : nullptr;
}

inline void Show(Element* e) {
  if (e) e->SetActive(true);
}
inline void Hide(Element* e) {
  if (e) e->SetActive(false);
}
inline bool Shown(const Element* e) { return e && e->ActiveInHierarchy(); }
// A loading graphic: stopped, then hidden (optional ones may be null).
inline void StopAndHide(Element* animation) {
  if (!animation) return;
  if (auto* anim = Get<Animation>(animation)) anim->Stop();
  Hide(animation);
}

inline void SetText(Element* e, const std::string& text) {
  if (auto* label = Get<Label>(e)) label->text = text;
}
inline void SetText(Label* label, const std::string& text) {
  if (label) label->text = text;
}

inline void SetScale(Element* e, Vec3 scale) {
  if (e) e->scale = scale;
}

// The label on an answer button's first child: the scenes put the caption there.
inline Label* FirstChildLabel(Element* button) {
  if (!button) return nullptr;
  Element* first = button->Child(0);
  return first ? first->Get<Label>() : nullptr;
}

// The background of an answer button is the picture on the element that holds its label.
inline void SetButtonColor(Label* label, const Color& color) {
  if (!label) return;
  Element* button = label->GetElement().Parent();
  if (auto* picture = Get<Picture>(button)) picture->color = color;
}

// Checks for the scene loader: the element carries the component a field needs.
template <class T>
std::function<bool(const Element&)> Has() {
  return [](const Element& e) { return e.Get<T>() != nullptr; };
}

// What the scene editor calls an element that carries T; the loader's errors name it.
template <class T>
inline constexpr const char* kViewKind = "element";
template <>
inline constexpr const char* kViewKind<Label> = "label";
template <>
inline constexpr const char* kViewKind<Picture> = "picture element";
template <>
inline constexpr const char* kViewKind<Animation> = "animation";
template <>
inline constexpr const char* kViewKind<FadeGroup> = "fade group";
template <>
inline constexpr const char* kViewKind<Slider> = "slider";
template <>
inline constexpr const char* kViewKind<TextInput> = "text input field";

// A view field whose element must carry a T.
template <class T>
void ViewCarrying(FieldVisitor& v, std::string_view name, Element*& view, ViewNeed need = ViewNeed::Required) {
  v.View(name, view, need, Has<T>(), kViewKind<T>);
}

}  // namespace trivium::views

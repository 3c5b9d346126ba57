/*
 * Stretches an element between its parent's top corners by overwriting its layout, and leaves one
 * without a layout alone.
 */
#include "menus/category_canvas_setter.h"

#include "core/scene/element.h"

namespace trivium {

void CategoryCanvasSetter::AlignComponents() {
  Element& e = GetElement();
  if (!e.hasLayout) return;
  e.layout.anchorMin = {0, 1};
  e.layout.anchorMax = {1, 1};
  e.layout.pivot = {0.5f, 1};
  e.layout.anchoredPosition = {0, 0};
  e.layout.sizeDelta = {0, 0};
}

}  // namespace trivium

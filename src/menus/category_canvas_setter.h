#pragma once
// Pins its element to the top edge of its parent at full width, whatever the screen size.
#include "core/scene/component.h"

namespace trivium {

class CategoryCanvasSetter final : public ComponentKind<"CategoryCanvasSetter"> {
 public:
  void Awake() override { AlignComponents(); }
  void AlignComponents();
};

}  // namespace trivium

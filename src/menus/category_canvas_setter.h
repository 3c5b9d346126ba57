#pragma once
// Pins its element to the top edge of its parent at full width, whatever the screen size.
#include "core/scene/component.h"

namespace trivium {

class CategoryCanvasSetter final : public Component {
 public:
  static constexpr std::string_view kTypeName = "CategoryCanvasSetter";
  std::string_view TypeName() const override { return kTypeName; }
  void Awake() override { AlignComponents(); }
  void AlignComponents();
};

}  // namespace trivium

#pragma once
// Scrolls its element's children up and down when they reach below its own rectangle: the
// mouse wheel, a finger or the held mouse button dragged across it, and the keyboard focus
// (Tab, the arrows) all bring the rest into view: the focused button and the row beyond it
// are kept inside, so that the next arrow has a button to reach.
// The children keep their names and places in the scene; only their positions move, by the
// same amount, never past the first child's top or the last one's bottom.
#include <vector>

#include "core/types.h"

#include "core/scene/component.h"

namespace trivium {

class ScrollView final : public ComponentKind<"ScrollView"> {
 public:
  void Reflect(FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  float WheelStep = 160;  // logical pixels per notch of the wheel
  float EndPadding = 48;  // room kept below the last child
  float BottomInset = 0;  // what covers the element's lower edge (a banner): the view ends above it

  float Offset() const { return offset_; }
  float MaxOffset() const;

 private:
  void ScrollTo(float offset);
  void BringKeyFocusIntoView();
  ScreenRect View() const;

  std::vector<float> baseY_;  // each child's own anchoredPosition.y, at offset 0
  float offset_ = 0;
  bool dragging_ = false;
  float lastY_ = 0;
};

}  // namespace trivium

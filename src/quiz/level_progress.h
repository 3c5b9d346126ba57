#pragma once
// The level of the category being played, as a thin bar of the correct answers toward the
// next level (level L takes 5 x L of them) with a caption "Level L". The bar is the picture
// on this element; the caption is the label of its Caption view.
#include "quiz/play_effect.h"

namespace trivium {

class Picture;

class LevelProgress final : public ComponentKind<"LevelProgress", PlayEffect> {
 public:
  void Reflect(FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  Element* Caption = nullptr;
  std::string Prefix = "Level ";

 private:
  Picture* bar_ = nullptr;
};

}  // namespace trivium

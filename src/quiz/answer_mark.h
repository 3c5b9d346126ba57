#pragma once
// Right and wrong answers must differ by more than their colour, so that a colour-blind
// player can tell them apart: on an answer button whose background shows the controller's
// right or wrong colour, this shows a check or a cross on the button's "Mark" child and
// turns the caption light. It follows the colour, so the screenshot copy is marked too.
#include "core/scene/component.h"
#include "core/types.h"

namespace trivium {

class Label;
class Picture;
class QuizController;
class Scene;

class AnswerMark final : public ComponentKind<"AnswerMark"> {
 public:
  void Reflect(FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  // Brings every mark of the scene in line with its button's colour now, not at the next
  // Update: a capture in the same frame as a colour change must not show the old mark.
  static void RefreshAll(Scene& scene);

  std::string CorrectMark = "\u2713";
  std::string WrongMark = "\u2717";
  Color MarkedTextColor{0.973f, 0.980f, 0.988f, 1};

 private:
  ComponentRef<QuizController> controller_;
  Picture* background_ = nullptr;
  Label* caption_ = nullptr;
  Element* mark_ = nullptr;
  Color captionColor_;
};

}  // namespace trivium

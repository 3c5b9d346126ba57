#pragma once
// Turns the countdown label to the warning colour for the last seconds of a question, the
// seconds in which the ticking plays, and back for the next one.
#include "core/scene/component.h"
#include "core/types.h"

namespace trivium {

class Label;
class QuizController;

// The warning of the last seconds, which the countdown's label and its bar show alike.
bool CountdownWarns(const QuizController& controller, float warningSeconds);

class CountdownTint final : public ComponentKind<"CountdownTint"> {
 public:
  void Reflect(FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  Color WarningColor{0.961f, 0.620f, 0.043f, 1};  // amber
  float WarningSeconds = 5;

 private:
  ComponentRef<QuizController> controller_;
  Label* label_ = nullptr;
  Color normal_;
};

}  // namespace trivium

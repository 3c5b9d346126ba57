/*
 * Start remembers the label's own colour, and each Update picks between it and the warning colour
 * from the controller's present state, so no event has to reset the label.
 */
#include "quiz/countdown_tint.h"

#include "core/scene/element.h"
#include "core/scene/scene.h"
#include "core/scene/ui.h"
#include "quiz/quiz_controller.h"

namespace trivium {

// The limit is inclusive: with 5 seconds, a TimeLeft of 5 warns and 6 does not.
bool CountdownWarns(const QuizController& controller, float warningSeconds) {
  return !controller.GameOver && controller.TimeLeft <= warningSeconds;
}

void CountdownTint::Reflect(FieldVisitor& v) {
  v.ColorValue("WarningColor", WarningColor);
  v.Float("WarningSeconds", WarningSeconds, FieldRole::Editor, {0, 60});
}

void CountdownTint::Start() {
  controller_ = GetScene().FindAny<QuizController>();
  label_ = GetElement().Get<Label>();
  if (label_) normal_ = label_->color;
}

void CountdownTint::Update() {
  QuizController* controller = controller_.Get();
  if (!controller || !label_) return;
  label_->color = CountdownWarns(*controller, WarningSeconds) ? WarningColor : normal_;
}

}  // namespace trivium

/*
 * Recolours the label beside it while the quiz time runs low. Start finds the controller and
 * remembers the label's own colour; Update picks between that and the warning colour each time, so
 * the tint clears itself when time is added or the game ends.
 */
#include "engine/countdown_tint.h"

#include "engine/quiz_controller.h"
#include "platform/scene/element.h"
#include "platform/scene/scene.h"
#include "platform/scene/ui.h"

namespace trivium {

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
  const bool warning = !controller->GameOver && controller->TimeLeft <= WarningSeconds;
  label_->color = warning ? WarningColor : normal_;
}

}  // namespace trivium

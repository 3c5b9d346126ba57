/*
 * Writes the current question's number and the total into its element's label on each update,
 * reading both from the Demo1Controller looked up in Start.
 */
#include "variants/question_counter.h"

#include <string>

#include "core/scene/element.h"
#include "core/scene/scene.h"
#include "core/scene/ui.h"
#include "variants/demo1_controller.h"

namespace trivium {

void QuestionCounter::Reflect(FieldVisitor& v) {
  v.String("Prefix", Prefix);
  v.String("Separator", Separator);
}

void QuestionCounter::Start() {
  controller_ = GetScene().FindAny<Demo1Controller>();
  label_ = GetElement().Get<Label>();
}

void QuestionCounter::Update() {
  Demo1Controller* c = controller_.Get();
  if (!c || !label_ || c->Questions.empty()) return;
  // CurrentQuestion counts from 0: index 4 of 10 shows as "Question 5 / 10".
  label_->text = Prefix + std::to_string(c->CurrentQuestion + 1) + Separator + std::to_string(c->Questions.size());
}

}  // namespace trivium

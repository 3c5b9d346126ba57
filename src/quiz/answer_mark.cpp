/*
 * Mirrors the colour of an answer button's background in its caption and mark. Start looks up the
 * controller, picture, caption and mark once, and Update compares colours with those references.
 * RefreshAll runs the same Update at once for the whole scene.
 */
#include "quiz/answer_mark.h"

#include "core/scene/element.h"
#include "core/scene/scene.h"
#include "core/scene/ui.h"
#include "quiz/quiz_controller.h"

namespace trivium {

void AnswerMark::Reflect(FieldVisitor& v) {
  v.String("CorrectMark", CorrectMark);
  v.String("WrongMark", WrongMark);
  v.ColorValue("MarkedTextColor", MarkedTextColor);
}

void AnswerMark::Start() {
  controller_ = GetScene().FindAny<QuizController>();
  Element& button = GetElement();
  background_ = button.Get<Picture>();
  if (Element* first = button.Child(0)) caption_ = first->Get<Label>();
  // Kept so that the caption regains its own colour when the button shows neither right nor wrong.
  if (caption_) captionColor_ = caption_->color;
  mark_ = button.FindChild("Mark");
}

void AnswerMark::RefreshAll(Scene& scene) {
  scene.Walk([](Element& e) {
    // Before Start the references are still null and captionColor_ is not yet read.
    if (auto* mark = e.Get<AnswerMark>(); mark && mark->Started()) mark->Update();
  });
}

void AnswerMark::Update() {
  QuizController* controller = controller_.Get();
  if (!controller || !background_) return;
  const Color& shown = background_->color;
  const bool right = shown == controller->CorrectColor;
  // If both controller colours are equal, right wins.
  const bool wrong = !right && shown == controller->FailColor;
  if (caption_) caption_->color = (right || wrong) ? MarkedTextColor : captionColor_;
  if (!mark_) return;
  mark_->SetActive(right || wrong);
  if (auto* label = mark_->Get<Label>()) {
    label->text = right ? CorrectMark : wrong ? WrongMark : std::string();
    label->color = MarkedTextColor;
  }
}

}  // namespace trivium

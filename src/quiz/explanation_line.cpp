/*
 * Shows the explanation of a judged question on the element's first child and hides it when the
 * game moves on. OnJudged fills and places the line and remembers which question it belongs to;
 * Update compares that with the controller.
 */
#include "quiz/explanation_line.h"

#include "core/scene/element.h"
#include "core/scene/ui.h"
#include "quiz/views.h"

namespace trivium {

void ExplanationLine::Reflect(FieldVisitor& v) {
  v.Float("TextTop", TextTop, FieldRole::Editor, {0, 1920});
  v.Float("TextHeight", TextHeight, FieldRole::Editor, {0, 1920});
  v.Float("PictureTop", PictureTop, FieldRole::Editor, {0, 1920});
  v.Float("PictureHeight", PictureHeight, FieldRole::Editor, {0, 1920});
}

void ExplanationLine::Start() {
  PlayEffect::Start();
  line_ = GetElement().Child(0);
  views::Hide(line_);
}

void ExplanationLine::OnJudged(const Judgement& judgement) {
  QuizController* c = Controller();
  if (!line_ || !c || judgement.explanation.empty()) return;
  views::SetText(line_, judgement.explanation);
  // The top values count downwards, hence the minus: a top of 900 gives y = -900.
  line_->layout.anchoredPosition.y = -(c->TextOnly ? TextTop : PictureTop);
  line_->layout.sizeDelta.y = c->TextOnly ? TextHeight : PictureHeight;
  judged_ = true;
  judgedAt_ = c->CurrentQuestion;
  // The index alone can miss a change: if a question leaves the list, the next may take its index,
  // and then 0 of 10 and 0 of 9 differ only in size.
  judgedCount_ = c->Questions.size();
  views::Show(line_);
}

void ExplanationLine::Update() {
  QuizController* c = Controller();
  if (!judged_ || !c) return;
  // Gone with the question: the next one comes on, or the game ends or starts again.
  if (!c->Answered || c->GameOver || c->CurrentQuestion != judgedAt_ || c->Questions.size() != judgedCount_) {
    judged_ = false;
    views::Hide(line_);
  }
}

}  // namespace trivium

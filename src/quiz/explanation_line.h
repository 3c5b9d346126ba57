#pragma once
// Under the answers of the list game, once a question is judged: why its answer is right,
// from the question's <Explanation>, until the next question opens. A question without one
// shows nothing. The line is this element's first child; its label is that child's own.
// It sits where no answer, picture or counter is: below a text question's four answers, or
// in the thin band under a picture question's answer tiles.
#include "quiz/play_effect.h"

namespace trivium {

class ExplanationLine final : public ComponentKind<"ExplanationLine", PlayEffect> {
 public:
  void Reflect(FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  // The top edge and height of the line in the text layout and in the picture layout.
  float TextTop = 1624;
  float TextHeight = 136;
  float PictureTop = 1732;
  float PictureHeight = 40;

 protected:
  void OnJudged(const Judgement& judgement) override;

 private:
  Element* line_ = nullptr;
  bool judged_ = false;
  // The judged question's place, to see it go: the list game moves on to the next one, the
  // random game takes the judged one off the front.
  int judgedAt_ = 0;
  std::size_t judgedCount_ = 0;
};

}  // namespace trivium

#pragma once
// While the random game offers to continue, its answer sets are hidden; this card fills the
// middle of the screen meanwhile: right, wrong or out of time, the right answer, the points
// earned and, for a text question with an <Explanation>, why the answer is right (the card
// grows by ExplanationHeight for it). The card is this element's first child; its labels
// are found by name.
#include "quiz/play_effect.h"

namespace trivium {

class Label;

class ResultCard final : public ComponentKind<"ResultCard", PlayEffect> {
 public:
  void Reflect(FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  std::string RightTitle = "Right!";
  std::string WrongTitle = "Not quite";
  std::string TimeOutTitle = "Time's up!";
  std::string AnswerPrefix = "The answer: ";
  std::string PointsFormat = " points";  // after "+N"
  std::string NoPoints = "No points, one life lost";
  Color RightColor{0.086f, 0.639f, 0.290f, 1};
  Color WrongColor{0.863f, 0.149f, 0.149f, 1};
  Color TimeOutColor{0.961f, 0.620f, 0.043f, 1};
  // Where the card's top edge goes: a picture question keeps its picture in view above it.
  float TextTop = 880;
  float PictureTop = 1216;
  float ExplanationHeight = 152;

 protected:
  void OnJudged(const Judgement& judgement) override;
  void OnOffered(const Judgement& judgement) override;

 private:
  Element* card_ = nullptr;
  Label* title_ = nullptr;
  Label* answer_ = nullptr;
  Label* points_ = nullptr;
  Element* explanation_ = nullptr;
  float height_ = -1;  // the card's own height, without the explanation
  bool explained_ = false;
  Element* stripe_ = nullptr;
};

}  // namespace trivium

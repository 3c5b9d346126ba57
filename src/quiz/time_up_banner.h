#pragma once
// A "Time's up!" banner over the answers when a question runs out of time: it pops in at the
// time-out and stays until the question is left (the next question, the end of the game, or
// the result card of the random game taking its place).
#include "quiz/play_effect.h"

namespace trivium {

class TimeUpBanner final : public ComponentKind<"TimeUpBanner", PlayEffect> {
 public:
  void Reflect(FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  float Seconds = 1;        // how long it stays at most
  float PopSeconds = 0.2f;  // the pop-in
  // The banner's centre: between the question and a text question's answers, or between
  // the question and a picture question's picture, so that it hides neither the question,
  // the picture nor a mark.
  float TextCentreY = 880;
  float PictureCentreY = 812;

 protected:
  void OnJudged(const Judgement& judgement) override;

 private:
  Element* banner_ = nullptr;
  double start_ = -1;
};

}  // namespace trivium

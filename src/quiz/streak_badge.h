#pragma once
// "Streak ×N" from the third right answer in a row, with a small pop each time it grows; a
// wrong answer, a time-out or a new game takes it away. The badge is this element's first
// child and carries the label.
#include "quiz/play_effect.h"

namespace trivium {

class Label;

class StreakBadge final : public ComponentKind<"StreakBadge", PlayEffect> {
 public:
  void Reflect(FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  int FromStreak = 3;
  std::string Format = "Streak \u00d7";  // followed by the streak
  float PopSeconds = 0.35f;
  float PopScale = 1.35f;

 protected:
  void OnJudged(const Judgement& judgement) override;

 private:
  Element* badge_ = nullptr;
  Label* text_ = nullptr;
  double popStart_ = -1;
};

}  // namespace trivium

#pragma once
// A wrong press shakes the pressed button briefly from side to side; the button ends exactly
// where it stood, before the question is captured.
#include "core/types.h"
#include "quiz/play_effect.h"

namespace trivium {

class AnswerShake final : public ComponentKind<"AnswerShake", PlayEffect> {
 public:
  void Reflect(FieldVisitor& v) override;
  void Update() override;
  void OnDisable() override;

  float Amplitude = 18;  // pixels
  float Seconds = 0.4f;
  float Shakes = 3;  // swings to each side over the effect

 protected:
  void OnJudged(const Judgement& judgement) override;

 private:
  void Stop();
  Element* button_ = nullptr;
  Vec2 rest_{};
  double start_ = -1;
};

}  // namespace trivium

#pragma once
// A right answer's reward made visible: "+N" rises a little from where the scene places it
// (beside the question and the answers, never over the marked answer) and fades, and the
// score label pulses once. The pop-up is this element's first child.
#include "quiz/play_effect.h"

namespace trivium {

class Label;

class PointsPopup final : public ComponentKind<"PointsPopup", PlayEffect> {
 public:
  void Reflect(FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

  Element* ScoreText = nullptr;  // the label that pulses
  float Rise = 24;               // pixels the pop-up climbs
  float Seconds = 0.9f;
  float PulseSeconds = 0.35f;
  float PulseScale = 1.15f;

 protected:
  void OnJudged(const Judgement& judgement) override;

 private:
  Element* popup_ = nullptr;
  Label* text_ = nullptr;
  float startX_ = 0, startY_ = 0;
  double start_ = -1;  // scaled time of the right answer; negative while nothing shows
};

}  // namespace trivium

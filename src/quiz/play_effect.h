#pragma once
// The base of the game screen's feedback components: each one watches the controller (its
// screen flags, its tally, its judgements) and animates elements of its own on the scaled
// clock, so a pause freezes the feedback with the game.
#include "core/scene/component.h"
#include "quiz/quiz_controller.h"

namespace trivium {

class Element;

class PlayEffect : public Component {
 public:
  void Start() override;

 protected:
  // Found at the first need: a card can be shown (OnEnable) before its first Start.
  QuizController* Controller() const;
  double Now() const;
  // The answer button k (0 to 3) of the set in use, or null.
  Element* ActiveButton(int k) const;
  // Called at each judgement, in its frame.
  virtual void OnJudged(const Judgement&) {}
  // Called when the random game offers to go on after a judgement, in that frame.
  virtual void OnOffered(const Judgement&) {}

 private:
  mutable ComponentRef<QuizController> controller_;
};

// A 0..1 progress of an effect that began at `start` and lasts `seconds`.
float EffectProgress(double now, double start, double seconds);
float EaseOutCubic(float t);
// The scale of a banner popping in: from 0.6 to 1, eased, over `popSeconds` from `start`.
float PopScale(double now, double start, double popSeconds);
// Puts an element's centre at a screen point (its parent covers the screen from the top-left).
void PlaceCentre(Element& e, float x, float y);

}  // namespace trivium

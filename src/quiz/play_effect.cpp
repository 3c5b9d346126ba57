/*
 * Shared ground for the feedback components: it finds the controller, subscribes to its judgements
 * in Start, and turns clock times into progress, easing and scale. A subclass that overrides Start
 * must call this one too, or its OnJudged and OnOffered are not subscribed.
 */
#include "quiz/play_effect.h"

#include <algorithm>

#include "core/clock.h"
#include "core/scene/element.h"
#include "core/scene/scene.h"
#include "core/services/host.h"

namespace trivium {

QuizController* PlayEffect::Controller() const {
  if (!controller_) controller_ = GetScene().FindAny<QuizController>();
  return controller_.Get();
}

void PlayEffect::Start() {
  if (QuizController* c = Controller()) {
    c->ListenToJudgements(*this, [this](const Judgement& j) { j.offer ? OnOffered(j) : OnJudged(j); });
  }
}

double PlayEffect::Now() const { return GetHost().clock.Time(); }

Element* PlayEffect::ActiveButton(int k) const {
  QuizController* c = Controller();
  if (!c) return nullptr;
  Element* const longSet[] = {c->LongBarA, c->LongBarB, c->LongBarC, c->LongBarD};
  Element* const shortSet[] = {c->ShortBarA, c->ShortBarB, c->ShortBarC, c->ShortBarD};
  if (k < 0 || k > 3) return nullptr;
  return c->TextOnly ? longSet[k] : shortSet[k];
}

float EffectProgress(double now, double start, double seconds) {
  // A zero or negative duration counts as finished at once, which also keeps the division below
  // valid.
  if (seconds <= 0) return 1;
  // With the clock's slack, so that sixty frames make a whole second.
  return static_cast<float>(std::clamp((now - start + GameClock::kEpsilon) / seconds, 0.0, 1.0));
}

float EaseOutCubic(float t) {
  // Fast at first, slow at the end: t = 0.5 already gives 1 - 0.125 = 0.875.
  const float u = 1 - t;
  return 1 - u * u * u;
}

void PlaceCentre(Element& e, float x, float y) {
  e.layout.anchorMin = {0, 1};
  e.layout.anchorMax = {0, 1};
  e.layout.pivot = {0.5f, 0.5f};
  e.layout.anchoredPosition = {x, -y};
}

float PopScale(double now, double start, double popSeconds) {
  return 0.6f + 0.4f * EaseOutCubic(EffectProgress(now, start, popSeconds));
}

}  // namespace trivium

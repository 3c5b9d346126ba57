/*
 * Swings a wrongly pressed answer button along a fading sine. OnJudged stores its position and the
 * start time, Update offsets from that stored position, and Stop restores it; a negative start_
 * means idle.
 */
#include "quiz/answer_shake.h"

#include <cmath>
#include <numbers>

#include "core/player_settings.h"
#include "core/scene/element.h"
#include "core/services/host.h"

namespace trivium {

void AnswerShake::Reflect(FieldVisitor& v) {
  v.Float("Amplitude", Amplitude, FieldRole::Editor, {0, 200});
  v.Float("Seconds", Seconds, FieldRole::Editor, {0.05f, 0.5f});
  v.Float("Shakes", Shakes, FieldRole::Editor, {0.5f, 20});
}

void AnswerShake::OnJudged(const Judgement& judgement) {
  if (judgement.kind != JudgementKind::Wrong) return;
  if (MotionReduced(GetHost().prefs)) return;  // the red mark says it without the shake
  // Ends a running shake first, so that rest_ below is not read from a button in mid-swing.
  Stop();
  button_ = ActiveButton(judgement.button);
  if (!button_) return;
  rest_ = button_->layout.anchoredPosition;
  start_ = Now();
}

void AnswerShake::Update() {
  if (start_ < 0 || !button_) return;
  const float t = EffectProgress(Now(), start_, Seconds);
  if (t >= 1) {
    Stop();
    return;
  }
  // With the defaults, t = 0.25 gives sin(1.5 pi) = -1, so x is rest_.x - 18 * 0.75 = rest_.x -
  // 13.5.
  const float swing = std::sin(2 * std::numbers::pi_v<float> * Shakes * t) * Amplitude * (1 - t);
  button_->layout.anchoredPosition = {rest_.x + swing, rest_.y};
}

void AnswerShake::OnDisable() { Stop(); }

void AnswerShake::Stop() {
  if (start_ >= 0 && button_) button_->layout.anchoredPosition = rest_;
  start_ = -1;
  button_ = nullptr;
}

}  // namespace trivium

#include "quiz/points_popup.h"

#include <cmath>
#include <numbers>

#include "core/scene/element.h"
#include "core/scene/ui.h"
#include "quiz/number_format.h"
#include "quiz/views.h"

namespace trivium {

void PointsPopup::Reflect(FieldVisitor& v) {
  v.View("ScoreText", ScoreText, ViewNeed::Optional);
  v.Float("Rise", Rise, FieldRole::Editor, {0, 1920});
  v.Float("Seconds", Seconds, FieldRole::Editor, {0.05f, 5});
  v.Float("PulseSeconds", PulseSeconds, FieldRole::Editor, {0.05f, 5});
  v.Float("PulseScale", PulseScale, FieldRole::Editor, {1, 3});
}

void PointsPopup::Start() {
  PlayEffect::Start();
  popup_ = GetElement().Child(0);
  text_ = popup_ ? popup_->GetInChildren<Label>() : nullptr;
  // It rises from where the scene puts it: beside the answers and the question, which it
  // must not hide (the pressed answer is marked under it).
  if (popup_) {
    const ScreenRect r = popup_->UnscaledWorldRect();
    startX_ = r.x + r.w / 2;
    startY_ = r.y + r.h / 2;
  }
  views::Hide(popup_);
}

void PointsPopup::OnJudged(const Judgement& judgement) {
  if (judgement.kind != JudgementKind::Right || !popup_) return;
  views::SetText(text_, "+" + FormatWhole(judgement.points));
  start_ = Now();
  PlaceCentre(*popup_, startX_, startY_);
  popup_->scale = {1, 1, 1};
  views::Show(popup_);
  Update();
}

void PointsPopup::Update() {
  if (start_ < 0 || !popup_) return;
  const double now = Now();
  const float t = EffectProgress(now, start_, Seconds);
  PlaceCentre(*popup_, startX_, startY_ - Rise * EaseOutCubic(t));
  // Fully there for the first half, then fading out.
  if (text_) text_->color.a = t < 0.5f ? 1.0f : 1.0f - (t - 0.5f) * 2.0f;
  if (ScoreText) {
    const float p = EffectProgress(now, start_, PulseSeconds);
    // Half a sine wave: the scale is 1 at p = 0, PulseScale at p = 0.5 and back to about 1 at p =
    // 1.
    const float s = 1 + (PulseScale - 1) * std::sin(std::numbers::pi_v<float> * p);
    ScoreText->scale = {s, s, 1};
  }
  // The exact scale of 1 also ends a pulse set longer than Seconds.
  if (t >= 1) {
    start_ = -1;
    views::Hide(popup_);
    if (ScoreText) ScoreText->scale = {1, 1, 1};
  }
}

void PointsPopup::OnDisable() {
  // Leaving the game screen ends the effect where it would have ended.
  if (start_ < 0) return;
  start_ = -1;
  views::Hide(popup_);
  if (ScoreText) ScoreText->scale = {1, 1, 1};
}

}  // namespace trivium

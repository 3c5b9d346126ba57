/*
 * Shows this element's first child when a question is judged a time-out, then scales and finally
 * hides it from Update. A negative start_ means no banner is running.
 */
#include "quiz/time_up_banner.h"

#include "core/scene/element.h"
#include "quiz/views.h"

namespace trivium {

void TimeUpBanner::Reflect(FieldVisitor& v) {
  v.Float("Seconds", Seconds, FieldRole::Editor, {0.1f, 10});
  v.Float("PopSeconds", PopSeconds, FieldRole::Editor, {0.01f, 2});
  v.Float("TextCentreY", TextCentreY, FieldRole::Editor, {0, 1920});
  v.Float("PictureCentreY", PictureCentreY, FieldRole::Editor, {0, 1920});
}

void TimeUpBanner::Start() {
  PlayEffect::Start();
  banner_ = GetElement().Child(0);
  views::Hide(banner_);
}

void TimeUpBanner::OnJudged(const Judgement& judgement) {
  if (judgement.kind != JudgementKind::TimeOut || !banner_) return;
  start_ = Now();
  if (QuizController* c = Controller()) {
    // The setting counts downward, so it is negated: 880 for a text question becomes an anchored y
    // of -880.
    banner_->layout.anchoredPosition.y = -(c->TextOnly ? TextCentreY : PictureCentreY);
  }
  views::Show(banner_);
  // Applies the pop's first scale now, replacing the one left by the last showing.
  Update();
}

void TimeUpBanner::Update() {
  QuizController* c = Controller();
  if (start_ < 0 || !banner_ || !c) return;
  const double now = Now();
  if (!c->Answered || c->GameOver || EffectProgress(now, start_, Seconds) >= 1) {
    start_ = -1;
    views::Hide(banner_);
    return;
  }
  const float s = PopScale(now, start_, PopSeconds);
  banner_->scale = {s, s, 1};
}

}  // namespace trivium

#include "quiz/countdown_bar.h"

#include <algorithm>

#include "core/clock.h"
#include "core/scene/element.h"
#include "core/scene/ui.h"
#include "core/services/host.h"
#include "quiz/countdown_tint.h"

namespace trivium {

void CountdownBar::Reflect(FieldVisitor& v) {
  v.ColorValue("WarningColor", WarningColor);
  v.Float("WarningSeconds", WarningSeconds, FieldRole::Editor, {0, 60});
}

void CountdownBar::Start() {
  PlayEffect::Start();
  bar_ = GetElement().Get<Picture>();
  if (bar_) normal_ = bar_->color;
}

void CountdownBar::Update() {
  QuizController* c = Controller();
  if (!c || !bar_) return;
  // Open from the start of the countdown, which ends the question's presentation.
  const bool open = !c->Answered && !c->GameOver && !c->Presenting();
  const bool changed = c->TimeLeft != seenTimeLeft_;
  // The countdown steps run after this update, so a change seen now happened one frame ago.
  if (changed || open != seenOpen_) stepStart_ = Now() - GetHost().clock.DeltaTime();
  const float total = c->TimerAmount;
  if (open) {
    const float passed = static_cast<float>(std::clamp(Now() - stepStart_, 0.0, 1.0));
    bar_->fillAmount = total > 0 ? std::clamp((c->TimeLeft - passed) / total, 0.0f, 1.0f) : 0;
  } else if (changed) {
    // A judged question keeps the bar where the judgement left it; a reset countdown is full.
    bar_->fillAmount = total > 0 ? std::clamp(c->TimeLeft / total, 0.0f, 1.0f) : 0;
  }
  seenTimeLeft_ = c->TimeLeft;
  seenOpen_ = open;
  bar_->color = CountdownWarns(*c, WarningSeconds) ? WarningColor : normal_;
}

}  // namespace trivium

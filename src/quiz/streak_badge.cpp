/*
 * Shows the current streak in a badge that shrinks from a larger size to normal after a judgement
 * that leaves the streak long enough. OnJudged sets the text and starts the pop by storing its
 * time in popStart_; Update derives the scale from that time and hides the badge when the
 * controller's tally is below FromStreak.
 */
#include "quiz/streak_badge.h"

#include <string>

#include "core/scene/element.h"
#include "core/scene/ui.h"
#include "quiz/views.h"

namespace trivium {

void StreakBadge::Reflect(FieldVisitor& v) {
  v.Int("FromStreak", FromStreak, FieldRole::Editor, {1, 100});
  v.String("Format", Format);
  v.Float("PopSeconds", PopSeconds, FieldRole::Editor, {0.01f, 2});
  v.Float("PopScale", PopScale, FieldRole::Editor, {1, 3});
}

void StreakBadge::Start() {
  PlayEffect::Start();
  badge_ = GetElement().Child(0);
  text_ = badge_ ? badge_->GetInChildren<Label>() : nullptr;
  views::Hide(badge_);
}

void StreakBadge::OnJudged(const Judgement&) {
  QuizController* c = Controller();
  if (!c || !badge_) return;
  const int streak = c->Tally().streak;
  if (streak < FromStreak) {
    popStart_ = -1;
    views::Hide(badge_);
    return;
  }
  views::SetText(text_, Format + std::to_string(streak));
  views::Show(badge_);
  popStart_ = Now();
  Update();
}

void StreakBadge::Update() {
  QuizController* c = Controller();
  if (!c || !badge_) return;
  // A new game starts without a streak.
  if (c->Tally().streak < FromStreak) {
    views::Hide(badge_);
    return;
  }
  // A negative popStart_ means no pop, so the badge rests at scale 1. With PopScale 1.35, half way
  // through gives 1.35 - 0.35 * 0.875, about 1.04.
  const float t = popStart_ < 0 ? 1 : EffectProgress(Now(), popStart_, PopSeconds);
  const float s = PopScale + (1 - PopScale) * EaseOutCubic(t);
  badge_->scale = {s, s, 1};
}

}  // namespace trivium

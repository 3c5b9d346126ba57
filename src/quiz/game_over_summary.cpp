#include "quiz/game_over_summary.h"

#include <cmath>
#include <string>

#include "core/scene/element.h"
#include "core/scene/ui.h"
#include "quiz/number_format.h"
#include "quiz/views.h"

namespace trivium {

std::string SummaryLine(const GameTally& tally, const std::string& rightWord, const std::string& streakWords,
                        const std::string& separator) {
  const double accuracy = tally.judged > 0 ? 100.0 * tally.rights / tally.judged : 0.0;
  return std::to_string(tally.rights) + " / " + std::to_string(tally.judged) + rightWord + separator +
         FormatWhole(accuracy) + " %" + separator + streakWords + std::to_string(tally.bestStreak);
}

void GameOverSummary::Reflect(FieldVisitor& v) {
  v.View("ScoreCountUp", ScoreCountUp, ViewNeed::Optional);
  v.View("NewBest", NewBest, ViewNeed::Optional);
  v.View("Summary", Summary, ViewNeed::Optional);
  v.Float("CountSeconds", CountSeconds, FieldRole::Editor, {0.05f, 10});
  v.Float("PopSeconds", PopSeconds, FieldRole::Editor, {0.01f, 2});
  v.String("CountPrefix", CountPrefix);
  v.String("RightWord", RightWord);
  v.String("StreakWords", StreakWords);
  v.String("Separator", Separator);
}

// The card comes up inside the end of the game, before its texts are set: what it shows is
// decided from the controller's score, the best it read when the game began, and its lives.
void GameOverSummary::OnEnable() {
  QuizController* c = Controller();
  if (!c) return;
  views::SetText(Summary, SummaryLine(c->Tally(), RightWord, StreakWords, Separator));
  const bool newBest = c->score > c->highscore;
  if (NewBest) NewBest->SetActive(newBest);
  // The score label shows the number only when the lives ran out ("Genius!" otherwise).
  target_ = c->score;
  count_ = ScoreCountUp && ScoreCountUp->Child(0) ? ScoreCountUp->Child(0)->Get<Label>() : nullptr;
  const bool counts = c->AvailableLives <= 0 && ScoreCountUp && count_;
  if (ScoreCountUp) ScoreCountUp->SetActive(counts);
  start_ = Now();
  Update();
}

void GameOverSummary::Update() {
  if (start_ < 0) return;
  const double now = Now();
  const float t = EffectProgress(now, start_, CountSeconds);
  views::SetText(count_, CountPrefix + FormatWhole(std::round(target_ * EaseOutCubic(t))));
  if (NewBest) {
    const float s = 0.5f + 0.5f * EaseOutCubic(EffectProgress(now, start_, PopSeconds));
    NewBest->scale = {s, s, 1};
  }
  if (t >= 1) Finish();
}

void GameOverSummary::Finish() {
  start_ = -1;
  views::Hide(ScoreCountUp);
  if (NewBest) NewBest->scale = {1, 1, 1};
}

}  // namespace trivium

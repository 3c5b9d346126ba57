/*
 * Enters the quiz's scene component types in the registry the caller passes in, one call per type,
 * and keeps nothing itself.
 */
#include "quiz/register.h"

#include "quiz/answer_mark.h"
#include "quiz/answer_shake.h"
#include "quiz/countdown_bar.h"
#include "quiz/countdown_tint.h"
#include "quiz/explanation_line.h"
#include "quiz/game_over_summary.h"
#include "quiz/level_progress.h"
#include "quiz/level_up_banner.h"
#include "quiz/pause_when_away.h"
#include "quiz/points_popup.h"
#include "quiz/result_card.h"
#include "quiz/streak_badge.h"
#include "quiz/time_up_banner.h"

namespace trivium {

// A new quiz component needs its header included above and its own line here; the template call
// has to see the complete type.
void RegisterQuizComponents(ComponentRegistry& registry) {
  registry.Register<AnswerMark>();
  registry.Register<CountdownTint>();
  registry.Register<CountdownBar>();
  registry.Register<PointsPopup>();
  registry.Register<AnswerShake>();
  registry.Register<TimeUpBanner>();
  registry.Register<ExplanationLine>();
  registry.Register<StreakBadge>();
  registry.Register<LevelProgress>();
  registry.Register<LevelUpBanner>();
  registry.Register<ResultCard>();
  registry.Register<GameOverSummary>();
  registry.Register<PauseWhenAway>();
}

}  // namespace trivium

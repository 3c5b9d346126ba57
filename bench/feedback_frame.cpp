// One whole frame of the category-list game while the feedback of a right answer plays: the
// "+N" pop-up on its way up, the score label mid-pulse, "Streak ×3" popping in, the frozen
// countdown bar and the level bar, on top of the marked question. Measured against copying
// one frame buffer, alternately, as the plain game frame is; the goal is the same (ratio <= 10).
#include <benchmark/benchmark.h>

#include "core/scene/element.h"
#include "core/services/renderer.h"
#include "frame_vs_copy.h"
#include "list_game_host.h"

namespace {

trivium::Element* RightButton(trivium::Demo1Controller& c) {
  trivium::Element* const bars[] = {c.LongBarA, c.LongBarB, c.LongBarC, c.LongBarD};
  trivium::Element* const tiles[] = {c.ShortBarA, c.ShortBarB, c.ShortBarC, c.ShortBarD};
  return c.TextOnly ? bars[c.CorrectAnswer] : tiles[c.CorrectAnswer];
}

// Three right answers in a row, the last one a fifth of a second ago; then the clock stops.
bool PlayToTheThirdRightAnswer(trivium::bench::ListGameHost& game) {
  auto& c = *game.controller;
  game.clock.SetTimeScale(1);
  for (int answer = 0; answer < 3; ++answer) {
    for (int i = 0; i < 120 && (c.Answered || c.Presenting()); ++i) game.Step();
    for (int i = 0; i < 20; ++i) game.Step();  // every button in
    game.Click(RightButton(c)->Path());
    if (c.Tally().streak != answer + 1) return false;
  }
  for (int i = 0; i < 10; ++i) game.Step();
  game.clock.SetTimeScale(0);
  return game.GetScene().Find("PointsPopup")->ActiveInHierarchy() &&
         game.GetScene().Find("StreakBadge")->ActiveInHierarchy();
}

void BM_FeedbackFrameVsFrameCopy(benchmark::State& state) {
  trivium::bench::ListGameHost game;
  if (!game.error.empty()) {
    state.SkipWithError(game.error.c_str());
    return;
  }
  if (!PlayToTheThirdRightAnswer(game)) {
    state.SkipWithError("the feedback of a third right answer did not show");
    return;
  }
  trivium::bench::MeasureAgainstFrameCopy(state, "frame_ms", [&] { game.Step(); });
}
BENCHMARK(BM_FeedbackFrameVsFrameCopy)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();

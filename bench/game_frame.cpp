// One whole frame of the category-list game with a question on the game screen (input,
// the controller's and the marks' updates, routines, tweens, the software render of the
// 1080 x 1920 screen, present), against copying one frame buffer of that size. Both run
// alternately in each iteration, so a busy machine slows both alike; the ratio is the
// figure to watch (goal <= 10).
#include <benchmark/benchmark.h>

#include "core/services/renderer.h"
#include "frame_vs_copy.h"
#include "list_game_host.h"

namespace {

void BM_GameFrameVsFrameCopy(benchmark::State& state) {
  trivium::bench::ListGameHost game;
  if (!game.error.empty()) {
    state.SkipWithError(game.error.c_str());
    return;
  }
  trivium::bench::MeasureAgainstFrameCopy(state, "frame_ms", [&] { game.Step(); });
  state.counters["question_open"] = game.controller && !game.controller->Answered ? 1 : 0;
}
BENCHMARK(BM_GameFrameVsFrameCopy)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();

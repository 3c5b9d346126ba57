// One whole frame of the category-list game with a question on the game screen (input,
// the controller's and the marks' updates, routines, tweens, the software render of the
// 1080 x 1920 screen, present), against copying one frame buffer of that size. Both run
// alternately in each iteration, so a busy machine slows both alike; the ratio is the
// figure to watch (goal <= 10).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "list_game_host.h"
#include "core/services/renderer.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_GameFrameVsFrameCopy(benchmark::State& state) {
  trivium::bench::ListGameHost game;
  if (!game.error.empty()) {
    state.SkipWithError(game.error.c_str());
    return;
  }
  const std::size_t frameBytes = std::size_t{trivium::kScreenWidth} * trivium::kScreenHeight * 4;
  std::vector<std::uint8_t> from(frameBytes, 0x5A);
  std::vector<std::uint8_t> to(frameBytes, 0);
  double frameSeconds = 0, copySeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    game.Step();
    benchmark::ClobberMemory();
    const auto t1 = Clock::now();
    std::memcpy(to.data(), from.data(), frameBytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    frameSeconds += std::chrono::duration<double>(t1 - t0).count();
    copySeconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["frame_ms"] = frameSeconds / n * 1e3;
  state.counters["memcpy_ms"] = copySeconds / n * 1e3;
  state.counters["ratio"] = frameSeconds / copySeconds;  // goal <= 10
  state.counters["question_open"] = game.controller && !game.controller->Answered ? 1 : 0;
}
BENCHMARK(BM_GameFrameVsFrameCopy)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();

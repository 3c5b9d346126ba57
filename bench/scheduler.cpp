// The scheduler's cost per frame with 10,000 live routines, against the plainest loop
// that could do the same job: 10,000 callbacks each asked once a frame whether its
// deadline has come. Both run alternately in every iteration, so a busy machine slows
// both alike; the ratio is the figure to watch.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <vector>

#include "core/clock.h"
#include "core/routine.h"

namespace {

using Clock = std::chrono::steady_clock;
using trivium::GameClock;
using trivium::Routine;
using trivium::Scheduler;

constexpr int kRoutines = 10000;

// Sleeps far beyond the run: the scheduler looks at it every frame and leaves it.
Routine Sleeper() {
  for (;;) co_await trivium::WaitSeconds{1e9};
}

// Wakes every frame, as a countdown's polling routine does in its busiest moments.
Routine EveryFrame(long* ticks) {
  for (;;) {
    ++*ticks;
    co_await trivium::WaitNextFrame{};
  }
}

template <class MakeRoutine>
void RunAgainstYardstick(benchmark::State& state, MakeRoutine make, bool yardstickFires) {
  GameClock clock;
  Scheduler scheduler(clock);
  for (int i = 0; i < kRoutines; ++i) scheduler.Start(nullptr, make());

  // The yardstick: a flat list of deadline checks through std::function.
  double now = 0;
  long fired = 0;
  std::vector<std::function<void()>> polls;
  polls.reserve(kRoutines);
  for (int i = 0; i < kRoutines; ++i) {
    const double deadline = yardstickFires ? 0 : 1e9;
    polls.emplace_back([&now, &fired, deadline] {
      if (now >= deadline) ++fired;
    });
  }

  double schedulerSeconds = 0, yardstickSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    clock.BeginFrame(GameClock::kFrameSeconds);
    scheduler.RunReady();
    const auto t1 = Clock::now();
    now += GameClock::kFrameSeconds;
    for (auto& poll : polls) poll();
    benchmark::DoNotOptimize(fired);
    const auto t2 = Clock::now();
    schedulerSeconds += std::chrono::duration<double>(t1 - t0).count();
    yardstickSeconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["live"] = static_cast<double>(scheduler.LiveCount());
  state.counters["frame_us"] = schedulerSeconds / n * 1e6;
  state.counters["yardstick_us"] = yardstickSeconds / n * 1e6;
  state.counters["ratio"] = schedulerSeconds / yardstickSeconds;
}

void BM_TenThousandSleepingRoutinesPerFrame(benchmark::State& state) {
  RunAgainstYardstick(
      state, [] { return Sleeper(); }, false);
}
BENCHMARK(BM_TenThousandSleepingRoutinesPerFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_TenThousandRoutinesResumedEveryFrame(benchmark::State& state) {
  long ticks = 0;
  RunAgainstYardstick(
      state, [&ticks] { return EveryFrame(&ticks); }, true);
  benchmark::DoNotOptimize(ticks);
}
BENCHMARK(BM_TenThousandRoutinesResumedEveryFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();

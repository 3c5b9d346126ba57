#pragma once
// The yardstick of the frame benchmarks: each iteration runs the measured work, then copies
// one 1080 x 1920 RGBA frame buffer, so a busy machine slows both alike. Reports the work's
// milliseconds under its own counter name, the copy's, and their ratio (the goal is <= 10).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "core/services/renderer.h"

namespace trivium::bench {

template <class Work>
void MeasureAgainstFrameCopy(benchmark::State& state, const std::string& workCounter, Work&& work) {
  using Clock = std::chrono::steady_clock;
  const std::size_t frameBytes = std::size_t{kScreenWidth} * kScreenHeight * 4;
  std::vector<std::uint8_t> from(frameBytes, 0x5A);
  std::vector<std::uint8_t> to(frameBytes, 0);
  double workSeconds = 0, copySeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    work();
    benchmark::ClobberMemory();
    const auto t1 = Clock::now();
    std::memcpy(to.data(), from.data(), frameBytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    workSeconds += std::chrono::duration<double>(t1 - t0).count();
    copySeconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters[workCounter] = workSeconds / n * 1e3;
  state.counters["memcpy_ms"] = copySeconds / n * 1e3;
  state.counters["ratio"] = workSeconds / copySeconds;  // goal <= 10
}

}  // namespace trivium::bench

// The bank tool's entity decoding of an Open Trivia DB text of N "&" without a ";" (a
// hostile response), against copying a text of the same length character by character.
// Linear decoding keeps the ratio flat as N grows (goal: ratio <= 20 at 3,000,000).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "quizbank/html_entities.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_EntityDecodingOfAmpersands(benchmark::State& state) {
  const std::string text(static_cast<std::size_t>(state.range(0)), '&');
  double decodeSeconds = 0, copySeconds = 0;
  for (auto _ : state) {
    std::vector<std::string> unknown;
    const auto t0 = Clock::now();
    std::string decoded = trivium::quizbank::DecodeHtmlEntities(text, unknown);
    benchmark::DoNotOptimize(decoded.data());
    const auto t1 = Clock::now();
    std::string copy;
    for (char c : text) copy += c;
    benchmark::DoNotOptimize(copy.data());
    const auto t2 = Clock::now();
    decodeSeconds += std::chrono::duration<double>(t1 - t0).count();
    copySeconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["decode_ms"] = decodeSeconds / n * 1e3;
  state.counters["copy_ms"] = copySeconds / n * 1e3;
  state.counters["ratio"] = decodeSeconds / copySeconds;  // goal <= 20
}
BENCHMARK(BM_EntityDecodingOfAmpersands)
    ->ArgName("ampersands")
    ->Arg(300000)
    ->Arg(3000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();

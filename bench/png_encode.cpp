// Encoding a 1080 x 1920 game screen (the sample screen of sample_screen.h, drawn by the
// real renderer) as PNG: our encoder against libpng at its default settings, alternately
// in each iteration. The figures to watch are the ratios: time (goal <= 0.55, since
// libpng's default level costs a screenshot about 26 frames at 60 fps) and file size
// (goal <= 1.1, so the speed is not bought with bloated files).
#include <benchmark/benchmark.h>

#include <chrono>

#include "libpng_default.h"
#include "platform/sdl/sdl_image_codec.h"
#include "sample_screen.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_EncodePngVsLibpngDefault(benchmark::State& state) {
  trivium::bench::SampleScreen sample;
  if (!sample.Ready(state)) return;
  auto screen = sample.renderer.ReadScreen();
  if (!screen) {
    state.SkipWithError("the screen could not be read");
    return;
  }
  const trivium::Bitmap& frame = *screen;
  trivium::SdlImageCodec codec;

  double oursSeconds = 0, defaultSeconds = 0;
  std::size_t oursBytes = 0, defaultBytes = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    auto ours = codec.EncodePng(frame);
    const auto t1 = Clock::now();
    auto reference = trivium::bench::LibpngDefault(frame);
    const auto t2 = Clock::now();
    if (!ours || reference.empty()) {
      state.SkipWithError("an encoder failed");
      return;
    }
    oursBytes = ours->size();
    defaultBytes = reference.size();
    oursSeconds += std::chrono::duration<double>(t1 - t0).count();
    defaultSeconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ours_ms"] = oursSeconds / n * 1e3;
  state.counters["libpng_ms"] = defaultSeconds / n * 1e3;
  state.counters["ours_KiB"] = static_cast<double>(oursBytes) / 1024;
  state.counters["libpng_KiB"] = static_cast<double>(defaultBytes) / 1024;
  state.counters["time_ratio"] = oursSeconds / defaultSeconds;                                        // goal <= 0.55
  state.counters["size_ratio"] = static_cast<double>(oursBytes) / static_cast<double>(defaultBytes);  // goal <= 1.1
}
BENCHMARK(BM_EncodePngVsLibpngDefault)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();

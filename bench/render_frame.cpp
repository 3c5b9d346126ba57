// One rendered frame of a sixty-element game screen at 1080 x 1920 in the software
// renderer, against copying one frame buffer of that size (memcpy), alternately in each
// iteration so a busy machine slows both alike. The ratio is the figure to watch
// (goal <= 10): drawing a frame should cost a handful of full-screen copies, no more.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "sample_screen.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_window.h"

namespace {

using Clock = std::chrono::steady_clock;

void BM_RenderFrameVsFrameCopy(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  trivium::sim::SimHost sim;
  trivium::Scene* scene = nullptr;
  const int elements = trivium::bench::BuildSampleScreen(sim, scene);
  if (elements < 60) {
    state.SkipWithError("the sample screen could not be built");
    return;
  }
  trivium::CaptureLog log;
  trivium::SdlWindow window(/*headless=*/true, "bench", log);
  trivium::SdlRenderer renderer(window, log, std::filesystem::path(TRIVIUM_BENCH_ASSETS) / "fonts");
  // The steady state: text and pictures are in their caches after the first frame.
  renderer.RenderScreen(*scene);

  const std::size_t frameBytes = std::size_t{trivium::kScreenWidth} * trivium::kScreenHeight * 4;
  std::vector<std::uint8_t> from(frameBytes, 0x5A);
  std::vector<std::uint8_t> to(frameBytes, 0);
  double renderSeconds = 0, copySeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    renderer.RenderScreen(*scene);
    benchmark::ClobberMemory();
    const auto t1 = Clock::now();
    std::memcpy(to.data(), from.data(), frameBytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    renderSeconds += std::chrono::duration<double>(t1 - t0).count();
    copySeconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["elements"] = elements;
  state.counters["render_ms"] = renderSeconds / n * 1e3;
  state.counters["memcpy_ms"] = copySeconds / n * 1e3;
  state.counters["ratio"] = renderSeconds / copySeconds;  // goal <= 10
  state.counters["text_rasterised"] = renderer.Stats().textRasterised;
}
BENCHMARK(BM_RenderFrameVsFrameCopy)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();

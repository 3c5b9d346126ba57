// One frame of the random game's category screen while the wheel spins: the wheel turns a
// step (its component's update) and the software renderer draws the screen with the
// 720 x 720 wheel turned, against copying one frame buffer, alternately, as the other frame
// benchmarks do (goal: ratio <= 10). The argument picks the parts: 1 the update, 2 the
// render, 3 both; 6 renders the wheel unturned, the yardstick of the turned draw.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "app/game_registry.h"
#include "core/scene/element.h"
#include "core/scene/scene.h"
#include "frame_vs_copy.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_window.h"
#include "support/sim/sim_host.h"
#include "variants/category_wheel.h"

namespace {

void BM_WheelFrameVsFrameCopy(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  trivium::sim::SimHost sim;
  sim.resources.SetRoot(TRIVIUM_BENCH_ASSETS);
  trivium::Scene& scene = sim.LoadScene(TRIVIUM_BENCH_ASSETS "/scenes/random-category.json", trivium::GameRegistry());
  sim.Step();
  sim.Click("HomePlayButton");
  sim.Click("@RandomCategory");
  sim.Step(20);
  auto* wheel = scene.FindAny<trivium::CategoryWheel>();
  if (!wheel || !wheel->Spinning()) {
    state.SkipWithError("the wheel is not spinning");
    return;
  }
  trivium::CaptureLog log;
  trivium::SdlWindow window(/*headless=*/true, "bench", log);
  trivium::SdlRenderer renderer(window, log, std::filesystem::path(TRIVIUM_BENCH_ASSETS) / "fonts");
  renderer.RenderScreen(scene);
  // The spin lasts a few seconds; the clock stands still so that every frame measured turns
  // the wheel by the same step without ever landing.
  const double from = sim.clock.Time();
  const int part = static_cast<int>(state.range(0));
  if (part & 4) scene.Find("CategoryWheel")->rotation = 0;
  trivium::bench::MeasureAgainstFrameCopy(state, "frame_ms", [&] {
    sim.clock.SetTimeScale(sim.clock.Time() - from < 1.5 ? 1 : 0);
    if (part & 1) sim.Step();
    if (part & 2) renderer.RenderScreen(scene);
  });
  state.counters["spinning"] = wheel->Spinning() ? 1 : 0;
}
BENCHMARK(BM_WheelFrameVsFrameCopy)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(6)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();

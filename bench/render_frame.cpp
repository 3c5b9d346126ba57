// One rendered frame of a sixty-element game screen at 1080 x 1920 in the software
// renderer, against copying one frame buffer of that size (memcpy), alternately in each
// iteration so a busy machine slows both alike. The ratio is the figure to watch
// (goal <= 10): drawing a frame should cost a handful of full-screen copies, no more.
#include <benchmark/benchmark.h>

#include "frame_vs_copy.h"
#include "sample_screen.h"

namespace {

void BM_RenderFrameVsFrameCopy(benchmark::State& state) {
  trivium::bench::SampleScreen sample;
  if (!sample.Ready(state)) return;
  trivium::SdlRenderer& renderer = sample.renderer;
  trivium::Scene* scene = sample.scene;

  trivium::bench::MeasureAgainstFrameCopy(state, "render_ms", [&] { renderer.RenderScreen(*scene); });
  state.counters["elements"] = sample.elements;
  state.counters["text_rasterised"] = renderer.Stats().textRasterised;
}
BENCHMARK(BM_RenderFrameVsFrameCopy)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();

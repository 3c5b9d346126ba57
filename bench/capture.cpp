// What a screenshot of an answered question costs the frame: the capture routine's
// end-of-frame step (the off-screen render of the screenshot canvas at 1080 x 1920 and
// its read-back, handed to the writer), against copying one frame buffer (goal <= 2.5x).
// The PNG encoding and the write run on the writer's thread; they are waited for outside
// the timed part and reported beside it. A second benchmark sets the game's PNG encoder
// against libpng at its default level on the same frame, for time and size.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "core/services/image.h"
#include "core/services/renderer.h"
#include "libpng_default.h"
#include "list_game_host.h"
#include "quiz/cam_screenshot.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void BM_CaptureFrameCostVsFrameCopy(benchmark::State& state) {
  trivium::bench::ListGameHost game;
  trivium::CamScreenshot* camera = trivium::CamScreenshot::Instance();
  if (!game.error.empty() || !camera) {
    state.SkipWithError(game.error.empty() ? "the scene has no screenshot camera" : game.error.c_str());
    return;
  }
  const std::size_t frameBytes = std::size_t{trivium::kScreenWidth} * trivium::kScreenHeight * 4;
  std::vector<std::uint8_t> from(frameBytes, 0x5A);
  std::vector<std::uint8_t> to(frameBytes, 0);
  double captureSeconds = 0, copySeconds = 0, writeSeconds = 0;
  for (auto _ : state) {
    camera->CaptureScreenshot("Screenshot");  // waits for the end of the frame
    const auto t0 = Clock::now();
    game.scheduler.RunEndOfFrame();  // the frame's part: render, read back, hand over
    const auto t1 = Clock::now();
    std::memcpy(to.data(), from.data(), frameBytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    camera->FinishWrites();  // off the frame: encode and write
    const auto t3 = Clock::now();
    captureSeconds += Seconds(t0, t1);
    copySeconds += Seconds(t1, t2);
    writeSeconds += Seconds(t2, t3);
    state.SetIterationTime(Seconds(t0, t1));
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["capture_ms"] = captureSeconds / n * 1e3;
  state.counters["memcpy_ms"] = copySeconds / n * 1e3;
  state.counters["ratio"] = captureSeconds / copySeconds;  // goal <= 2.5
  state.counters["writer_ms"] = writeSeconds / n * 1e3;    // on the writer's thread
  state.counters["errors"] = static_cast<double>(game.log.Lines().size());
}
BENCHMARK(BM_CaptureFrameCostVsFrameCopy)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_PngEncodeVsLibpngDefault(benchmark::State& state) {
  trivium::bench::ListGameHost game;
  if (!game.error.empty()) {
    state.SkipWithError(game.error.c_str());
    return;
  }
  trivium::Element* canvas = game.GetScene().Find("ScreenshotCanvas");
  auto frame = game.GetHost().renderer.RenderCanvas(*canvas, trivium::kScreenWidth, trivium::kScreenHeight);
  if (!frame) {
    state.SkipWithError(frame.ErrorText().c_str());
    return;
  }
  double oursSeconds = 0, libpngSeconds = 0;
  std::size_t oursBytes = 0, libpngBytes = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    auto ours = game.GetHost().images.EncodePng(*frame);
    const auto t1 = Clock::now();
    auto reference = trivium::bench::LibpngDefault(*frame);
    const auto t2 = Clock::now();
    if (!ours) {
      state.SkipWithError(ours.ErrorText().c_str());
      return;
    }
    oursBytes = ours->size();
    libpngBytes = reference.size();
    oursSeconds += Seconds(t0, t1);
    libpngSeconds += Seconds(t1, t2);
    state.SetIterationTime(Seconds(t0, t1));
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["encode_ms"] = oursSeconds / n * 1e3;
  state.counters["libpng_ms"] = libpngSeconds / n * 1e3;
  state.counters["time_ratio"] = oursSeconds / libpngSeconds;                                        // goal <= 0.55
  state.counters["size_ratio"] = static_cast<double>(oursBytes) / static_cast<double>(libpngBytes);  // goal <= 1.1
}
BENCHMARK(BM_PngEncodeVsLibpngDefault)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();

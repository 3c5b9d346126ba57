// The frame thread while a question's picture of the largest allowed size (ImageCodec's cap,
// a 3840-pixel side) is decoded, on the sixty-element sample screen with the picture in its
// flag box. Decoded where it is first drawn (as the game did before), one frame holds the
// whole decode and the resampling of all its pixels; handed to the worker (as the game does
// now, with the box's size to keep it at), every frame draws on with the box empty until the
// pixels are there. The figures: the worst frame on the frame thread,
// an ordinary frame of the same screen, and the frames until the picture shows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "core/jobs.h"
#include "core/lazy_pixels.h"
#include "core/services/image.h"
#include "platform/sdl/sdl_image_codec.h"
#include "sample_screen.h"

namespace {

using namespace trivium;
using Clock = std::chrono::steady_clock;

std::vector<std::uint8_t> LargestPng(SdlImageCodec& codec) {
  Bitmap picture;
  picture.width = ImageCodec::kMaxDimension;
  picture.height = static_cast<int>(ImageCodec::kMaxPixels / static_cast<std::uint64_t>(picture.width));
  picture.rgba.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4);
  for (std::size_t i = 0; i < picture.rgba.size(); ++i) picture.rgba[i] = static_cast<std::uint8_t>((i / 4) % 251);
  auto png = codec.EncodePng(picture);
  return png ? std::move(png).Value() : std::vector<std::uint8_t>{};
}

double FrameMs(SdlRenderer& renderer, Scene& scene) {
  const auto start = Clock::now();
  renderer.RenderScreen(scene);
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// range(0): 0 = decoded by the frame that draws it, 1 = on the worker.
void BM_LargestPictureOnTheFrameThread(benchmark::State& state) {
  bench::SampleScreen sample;
  if (!sample.Ready(state)) return;
  SdlImageCodec codec;
  const std::vector<std::uint8_t> png = LargestPng(codec);
  if (png.empty()) {
    state.SkipWithError("cannot encode the test picture");
    return;
  }
  const bool onWorker = state.range(0) == 1;
  ThreadWorker worker;
  Picture* flag = sample.scene->Find("Flag")->Get<Picture>();
  double worstMs = 0, ordinaryMs = 0;
  int framesUntilShown = 0;
  for (auto _ : state) {
    auto picture = std::make_shared<Sprite>();
    picture->name = "Images/largest";
    picture->lazy = std::make_shared<LazyPixels>([&codec, &png] { return codec.Decode(png); }, nullptr);
    // As the question does: on the worker, kept at the size of its box.
    const ScreenRect box = sample.scene->Find("Flag")->UnscaledWorldRect();
    if (onWorker) picture->DecodeOn(worker, static_cast<int>(box.w), static_cast<int>(box.h));
    flag->picture = picture;
    double worst = 0;
    int frames = 0;
    do {
      worst = std::max(worst, FrameMs(sample.renderer, *sample.scene));
      ++frames;
      if (frames > 100000) break;
    } while (!picture->PixelsNow());
    // The frame after the pixels arrive draws (and resamples) the picture; it counts too.
    worst = std::max(worst, FrameMs(sample.renderer, *sample.scene));
    ordinaryMs = FrameMs(sample.renderer, *sample.scene);
    worstMs = worst;
    framesUntilShown = frames;
    flag->picture = nullptr;
  }
  state.counters["worst_frame_ms"] = worstMs;
  state.counters["ordinary_frame_ms"] = ordinaryMs;
  state.counters["frames_until_shown"] = framesUntilShown;
}
BENCHMARK(BM_LargestPictureOnTheFrameThread)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("on_worker")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

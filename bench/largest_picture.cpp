// The largest picture a downloaded bank may bring (ImageCodec::kMaxDimension a side,
// kMaxPixels in all), decoded by the real codec and kept at the size the game screen
// draws it (the 936 x 312 picture box of the shipped scenes). The figures: the peak
// memory a child process adds to do it (goal: well under 100 MB, against 541 MB for an
// 8192 x 8192 picture before the cap), the bytes kept while the question is shown (goal:
// a few MiB), and the time of the decode and of the fit.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include "core/bitmap_fit.h"
#include "core/services/image.h"
#include "platform/sdl/sdl_image_codec.h"

namespace {

using namespace trivium;
using Clock = std::chrono::steady_clock;

constexpr int kBoxWidth = 936;
constexpr int kBoxHeight = 312;

// Peak resident memory of a child that runs `work`, in KiB.
template <class Work>
long ChildPeakKiB(Work work) {
  const pid_t pid = fork();
  if (pid == 0) {
    work();
    _exit(0);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  return usage.ru_maxrss;
}

void BM_LargestAllowedPicture(benchmark::State& state) {
  SdlImageCodec codec;
  Bitmap picture;
  picture.width = ImageCodec::kMaxDimension;
  picture.height = static_cast<int>(ImageCodec::kMaxPixels / static_cast<std::uint64_t>(picture.width));
  picture.rgba.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4);
  for (std::size_t i = 0; i < picture.rgba.size(); ++i) picture.rgba[i] = static_cast<std::uint8_t>((i / 4) % 251);
  auto encoded = codec.EncodePng(picture);
  if (!encoded) {
    state.SkipWithError("cannot encode the test picture");
    return;
  }
  const std::vector<std::uint8_t> png = std::move(encoded).Value();
  picture = Bitmap{};

  double decodeMs = 0, fitMs = 0;
  std::size_t keptBytes = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    auto decoded = codec.Decode(png);
    const auto t1 = Clock::now();
    if (!decoded) {
      state.SkipWithError("the largest allowed picture did not decode");
      break;
    }
    Bitmap kept = FitWithin(std::move(decoded).Value(), kBoxWidth, kBoxHeight);
    const auto t2 = Clock::now();
    decodeMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
    fitMs = std::chrono::duration<double, std::milli>(t2 - t1).count();
    keptBytes = kept.rgba.size();
  }
  const long baseline = ChildPeakKiB([] {});
  const long peak = ChildPeakKiB([&] {
    auto decoded = codec.Decode(png);
    if (!decoded) _exit(1);
    Bitmap kept = FitWithin(std::move(decoded).Value(), kBoxWidth, kBoxHeight);
    benchmark::DoNotOptimize(kept.rgba.data());
  });
  state.counters["side"] = ImageCodec::kMaxDimension;
  state.counters["png_KB"] = static_cast<double>(png.size()) / 1e3;
  state.counters["decode_ms"] = decodeMs;
  state.counters["fit_ms"] = fitMs;
  state.counters["kept_MiB"] = static_cast<double>(keptBytes) / (1024.0 * 1024.0);  // goal: a few MiB
  state.counters["added_peak_MB"] = static_cast<double>(peak - baseline) * 1024 / 1e6;
}
BENCHMARK(BM_LargestAllowedPicture)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// A 1,000-question picture game as the built-in source plays it: every question shows a
// different 600 x 400 picture of the app's resources, loaded by path through the real
// resource loader and SDL_image, on the two picture elements of the game screen and its
// screenshot copy, and drawn there (which decodes it), while the previous question's picture
// is let go. The figures to watch
// are the memory in use by the heap after 50 questions and after 1,000 (goal: the same
// within the loader's picture budget, so growth_MiB stays near 0), and the loader's own
// picture bytes, which never pass its budget once nothing holds the old pictures.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/log.h"
#include "platform/posix/directory_resources.h"
#include "platform/sdl/sdl_image_codec.h"

namespace {

namespace fs = std::filesystem;
using namespace trivium;

constexpr int kQuestions = 1000;

double HeapMiB() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

void BM_ThousandPictureQuestions(benchmark::State& state) {
  SdlImageCodec codec;
  Bitmap picture;
  picture.width = 600;
  picture.height = 400;
  picture.rgba.assign(600u * 400u * 4u, 0);
  for (std::size_t i = 0; i < picture.rgba.size(); ++i) picture.rgba[i] = static_cast<std::uint8_t>(i * 31 / 7);
  auto png = codec.EncodePng(picture);
  if (!png) {
    state.SkipWithError("cannot encode the test picture");
    return;
  }
  const fs::path root = fs::temp_directory_path() / ("trivium-bench-pictures-" + std::to_string(getpid()));
  fs::create_directories(root / "Images");
  for (int q = 0; q < kQuestions; ++q) {
    std::ofstream(root / "Images" / ("q" + std::to_string(q) + ".png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
  }

  for (auto _ : state) {
    CaptureLog log;
    DirectoryResources resources(root, codec, log);
    SpritePtr shown, shownOnCopy;  // the game screen's picture element and its screenshot copy
    double at50 = 0, peak = 0;
    for (int q = 0; q < kQuestions; ++q) {
      shown.reset();
      shownOnCopy.reset();
      shown = resources.LoadPicture("Images/q" + std::to_string(q));
      shownOnCopy = resources.LoadPicture("Images/q" + std::to_string(q));
      // Pictures are decoded when first drawn: draw them, as the frame that shows them does,
      // or the loader would hold nothing but file names.
      if (!shown || !shown->PixelsNow() || !shownOnCopy->PixelsNow()) {
        state.SkipWithError("a picture did not load");
        break;
      }
      const double now = HeapMiB();
      if (q == 49) at50 = now;
      if (q >= 49 && now > peak) peak = now;
    }
    const double at1000 = HeapMiB();
    state.counters["heap_at_50_MiB"] = at50;
    state.counters["heap_at_1000_MiB"] = at1000;
    state.counters["peak_after_50_MiB"] = peak;
    state.counters["growth_MiB"] = at1000 - at50;  // goal ~0
    state.counters["loader_MiB"] = static_cast<double>(resources.PictureBytes()) / (1024.0 * 1024.0);
    state.counters["loader_pictures"] = static_cast<double>(resources.PictureCount());
  }
  std::error_code ignored;
  fs::remove_all(root, ignored);
}

BENCHMARK(BM_ThousandPictureQuestions)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Encoding a 1080 x 1920 game screen (the sample screen of sample_screen.h, drawn by the
// real renderer) as PNG: our encoder against libpng at its default settings, alternately
// in each iteration. The figures to watch are the ratios: time (goal <= 0.55, since
// libpng's default level costs a screenshot about 26 frames at 60 fps) and file size
// (goal <= 1.1, so the speed is not bought with bloated files).
#include <benchmark/benchmark.h>

#include <png.h>
#include <filesystem>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "platform/sdl/sdl_image_codec.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_window.h"
#include "sample_screen.h"

namespace {

using Clock = std::chrono::steady_clock;

void Append(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

// libpng as a program that sets nothing but the picture itself would use it.
std::vector<std::uint8_t> LibpngDefault(const trivium::Bitmap& bitmap) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, Append, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(bitmap.width), static_cast<png_uint_32>(bitmap.height), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_bytep> rows(static_cast<std::size_t>(bitmap.height));
  for (int y = 0; y < bitmap.height; ++y) {
    rows[static_cast<std::size_t>(y)] =
        const_cast<png_bytep>(&bitmap.rgba[static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap.width) * 4]);
  }
  png_write_image(png, rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

void BM_EncodePngVsLibpngDefault(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  trivium::sim::SimHost sim;
  trivium::Scene* scene = nullptr;
  if (trivium::bench::BuildSampleScreen(sim, scene) < 60) {
    state.SkipWithError("the sample screen could not be built");
    return;
  }
  trivium::CaptureLog log;
  trivium::SdlWindow window(/*headless=*/true, "bench", log);
  trivium::SdlRenderer renderer(window, log, std::filesystem::path(TRIVIUM_BENCH_ASSETS) / "fonts");
  renderer.RenderScreen(*scene);
  auto screen = renderer.ReadScreen();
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
    auto reference = LibpngDefault(frame);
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

// The first answer's chime after start-up, on the frame thread: the game asks for the
// audio device once its first frame is on screen (PrepareDevice), and a player's first
// answer comes seconds later, so the first PlayOneShot should find the device open and
// cost only the clip's decoding (goal < 1 ms, well inside a 16.7 ms frame). Beside it, the
// same first sound without the early open, which is what the order hides. Uses the audio
// driver named by SDL_AUDIODRIVER (the dummy driver when unset, as on a machine without
// sound).
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "core/log.h"
#include "platform/sdl/sdl_audio.h"

namespace {

using Clock = std::chrono::steady_clock;

trivium::SoundClipPtr Chime() {
  std::ifstream in(std::string(TRIVIUM_BENCH_ASSETS) + "/sounds/correct.wav", std::ios::binary);
  auto clip = std::make_shared<trivium::SoundClip>();
  clip->name = "correct";
  clip->bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return clip;
}

// Milliseconds of one first PlayOneShot; opened early or not.
double FirstSound(bool preparedAtFirstFrame, const trivium::SoundClipPtr& clip, bool& played) {
  trivium::CaptureLog log;
  trivium::SdlAudio audio(log);
  const int player = audio.CreatePlayer();
  if (preparedAtFirstFrame) {
    audio.PrepareDevice();
    // The frames before a player can answer: far fewer than any real first answer takes.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  const auto start = Clock::now();
  audio.PlayOneShot(player, clip);
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  played = audio.IsPlaying(player);
  return ms;
}

void BM_FirstSoundAfterStartup(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", /*overwrite=*/0);
  const trivium::SoundClipPtr clip = Chime();
  if (clip->bytes.empty()) {
    state.SkipWithError("assets/sounds/correct.wav is missing");
    return;
  }
  double prepared = 0, worstPrepared = 0, cold = 0;
  for (auto _ : state) {
    bool playedPrepared = false, playedCold = false;
    const double early = FirstSound(true, clip, playedPrepared);
    const double late = FirstSound(false, clip, playedCold);
    if (!playedPrepared || !playedCold) {
      state.SkipWithError("no audio device: the chime did not play");
      return;
    }
    prepared += early;
    worstPrepared = std::max(worstPrepared, early);
    cold += late;
    state.SetIterationTime(early / 1e3);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["first_play_ms"] = prepared / n;         // goal < 1
  state.counters["first_play_worst_ms"] = worstPrepared;  // goal < 1
  state.counters["without_early_open_ms"] = cold / n;
  SDL_Quit();
}
BENCHMARK(BM_FirstSoundAfterStartup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();

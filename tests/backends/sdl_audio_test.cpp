// Sound on SDL2_mixer with the dummy audio driver, which plays in real time into
// nothing: players finish, the global pause holds them, and a machine without any audio
// keeps the game running in silence.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <thread>

#include "core/jobs.h"
#include "core/log.h"
#include "platform/sdl/sdl_audio.h"

namespace trivium {
namespace {

// A mono 16-bit WAV of a quiet tone.
SoundClipPtr Tone(double seconds, std::string name = "tone") {
  const int rate = 22050;
  const auto samples = static_cast<std::uint32_t>(seconds * rate);
  std::vector<std::uint8_t> b;
  const auto text = [&](const char* s) { b.insert(b.end(), s, s + 4); };
  const auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  const auto u16 = [&](std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  text("RIFF");
  u32(36 + samples * 2);
  text("WAVE");
  text("fmt ");
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  text("data");
  u32(samples * 2);
  for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>((i / 25) % 2 ? 2000 : -2000));
  auto clip = std::make_shared<SoundClip>();
  clip->name = std::move(name);
  clip->bytes = std::move(b);
  return clip;
}

// The mixer runs on its own thread: wait for it, with a limit far above the clip lengths.
// The dummy driver sleeps between buffers, and on a loaded machine each sleep overruns, so
// a clip can take several times its length to drain; a passing wait returns at once.
bool Eventually(const std::function<bool()>& cond, double limitSeconds = 60) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
  while (std::chrono::steady_clock::now() < end) {
    if (cond()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return cond();
}

class SdlAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  // The game's SDL session ends SDL as a whole; here the audio backend stands alone.
  void TearDown() override { SDL_Quit(); }
  CaptureLog log;
};

TEST_F(SdlAudioTest, AOneShotPlaysUntilItEndsAndStopCutsItShort) {
  SdlAudio audio(log);
  ASSERT_TRUE(audio.HasDevice());
  const int a = audio.CreatePlayer();
  const int b = audio.CreatePlayer();
  EXPECT_NE(a, b);
  const auto shortClip = Tone(2);  // long enough that a busy machine still finds it playing
  const auto longClip = Tone(30);
  // The long clip first: decoding it takes a while, and the short one must not run out
  // during that before it is looked at.
  audio.PlayOneShot(b, longClip);
  audio.PlayOneShot(a, shortClip);
  EXPECT_TRUE(audio.IsPlaying(a));
  EXPECT_TRUE(audio.IsPlaying(b));
  EXPECT_TRUE(Eventually([&] { return !audio.IsPlaying(a); }));
  EXPECT_TRUE(audio.IsPlaying(b));
  audio.Stop(b);
  EXPECT_FALSE(audio.IsPlaying(b));
}

TEST_F(SdlAudioTest, PauseHoldsEveryPlayerAndResumeLetsThemFinish) {
  SdlAudio audio(log);
  const int player = audio.CreatePlayer();
  // Long enough that a loaded machine cannot finish it between the two calls.
  audio.PlayOneShot(player, Tone(0.8));
  audio.SetPaused(true);
  EXPECT_TRUE(audio.Paused());
  // Longer than the clip: a paused channel does not advance.
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  EXPECT_TRUE(audio.IsPlaying(player));
  audio.SetPaused(false);
  EXPECT_FALSE(audio.Paused());
  EXPECT_TRUE(Eventually([&] { return !audio.IsPlaying(player); }));
}

TEST_F(SdlAudioTest, AClipStartedWhilePausedStaysSilentAndIsDroppedOnResume) {
  SdlAudio audio(log);
  const int before = audio.CreatePlayer();
  const int during = audio.CreatePlayer();
  audio.PlayOneShot(before, Tone(30, "music"));
  audio.SetPaused(true);
  audio.PlayOneShot(during, Tone(0.8, "click"));
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  EXPECT_TRUE(audio.IsPlaying(during)) << "held silent, not played through";
  audio.SetPaused(false);
  // The click of a muted moment is not heard later; what was interrupted carries on.
  EXPECT_FALSE(audio.IsPlaying(during));
  EXPECT_TRUE(audio.IsPlaying(before));
  // Players started after the pause sound normally again.
  audio.PlayOneShot(during, Tone(0.8));
  EXPECT_TRUE(audio.IsPlaying(during));
  EXPECT_TRUE(Eventually([&] { return !audio.IsPlaying(during); }));
}

TEST_F(SdlAudioTest, PlayersMadeBeforeTheDeviceOpensAllGetAChannel) {
  SdlAudio audio(log);
  // More than the mixer's default of eight channels.
  std::vector<int> players;
  for (int i = 0; i < 12; ++i) players.push_back(audio.CreatePlayer());
  audio.PrepareDevice();
  audio.PlayOneShot(players.back(), Tone(30));
  audio.PlayOneShot(players.front(), Tone(30));
  EXPECT_TRUE(audio.IsPlaying(players.back()));
  EXPECT_TRUE(audio.IsPlaying(players.front()));
  EXPECT_FALSE(audio.IsPlaying(players[5]));
}

TEST_F(SdlAudioTest, APauseSetBeforeTheFirstSoundHoldsItAndResumeDropsIt) {
  SdlAudio audio(log);
  const int player = audio.CreatePlayer();
  audio.SetPaused(true);
  audio.PlayOneShot(player, Tone(0.8, "click"));  // the device opens here, under the pause
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  EXPECT_TRUE(audio.IsPlaying(player)) << "held silent, not played through";
  audio.SetPaused(false);
  EXPECT_FALSE(audio.IsPlaying(player));
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().message;
}

TEST_F(SdlAudioTest, ADeviceOpenedInTheBackgroundPlaysTheFirstSoundWhetherOrNotItIsReadyYet) {
  // Made before the device is asked for, and long enough that a thread descheduled after
  // the start still finds it playing; nothing here waits for its end.
  const auto clip = Tone(5);
  {
    SdlAudio audio(log);
    const int player = audio.CreatePlayer();
    audio.PrepareDevice();
    audio.PlayOneShot(player, clip);  // most likely before the opener is done
    EXPECT_TRUE(audio.IsPlaying(player));
  }
  {
    SdlAudio audio(log);
    const int player = audio.CreatePlayer();
    audio.PrepareDevice();
    audio.PrepareDevice();  // a second call changes nothing
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    audio.PlayOneShot(player, clip);
    EXPECT_TRUE(audio.IsPlaying(player));
  }
  {
    SdlAudio audio(log);
    audio.PrepareDevice();  // and closed again without a sound
  }
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().message;
}

TEST_F(SdlAudioTest, TheDeviceIsReadyOnceTheBackgroundOpenIsDoneOrASoundHasOpenedIt) {
  const auto clip = Tone(5);
  {
    SdlAudio audio(log);
    EXPECT_FALSE(audio.DeviceReady()) << "before the first frame is on screen nothing opens it";
    audio.PrepareDevice();
    EXPECT_TRUE(Eventually([&] { return audio.DeviceReady(); }));
    const int player = audio.CreatePlayer();
    audio.PlayOneShot(player, clip);
    EXPECT_TRUE(audio.IsPlaying(player));
    EXPECT_TRUE(audio.DeviceReady());
  }
  {
    SdlAudio audio(log);
    const int player = audio.CreatePlayer();
    audio.PlayOneShot(player, clip);  // a sound before that opens the device itself
    EXPECT_TRUE(audio.DeviceReady());
  }
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().message;
}

TEST_F(SdlAudioTest, ADestroyedPlayerIsStoppedAndItsChannelReused) {
  SdlAudio audio(log);
  const int first = audio.CreatePlayer();
  audio.PlayOneShot(first, Tone(30));
  audio.DestroyPlayer(first);
  EXPECT_FALSE(audio.IsPlaying(first));
  EXPECT_EQ(audio.CreatePlayer(), first);
}

TEST_F(SdlAudioTest, EveryBundledSoundDecodesAndPlays) {
  SdlAudio audio(log);
  const int player = audio.CreatePlayer();
  int played = 0;
  for (const auto& entry : std::filesystem::directory_iterator(TRIVIUM_TEST_ASSETS "/sounds")) {
    std::ifstream file(entry.path(), std::ios::binary);
    auto clip = std::make_shared<SoundClip>();
    clip->name = entry.path().stem().string();
    clip->bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    audio.PlayOneShot(player, clip, 0.5f);
    EXPECT_TRUE(audio.IsPlaying(player)) << entry.path();
    audio.Stop(player);
    ++played;
  }
  EXPECT_GE(played, 4);
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().message;
}

TEST_F(SdlAudioTest, ABrokenClipIsLoggedOnceAndPlaysNothing) {
  SdlAudio audio(log);
  const int player = audio.CreatePlayer();
  auto broken = std::make_shared<SoundClip>();
  broken->name = "Sounds/broken";
  broken->bytes = {'n', 'o', 't', ' ', 'a', ' ', 's', 'o', 'u', 'n', 'd'};
  for (int i = 0; i < 3; ++i) audio.PlayOneShot(player, broken);
  EXPECT_FALSE(audio.IsPlaying(player));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].message.find("Sounds/broken"), std::string::npos) << log.Lines()[0].message;
  audio.PlayOneShot(player, nullptr);
  audio.PlayOneShot(99, Tone(0.1));  // no such player
  EXPECT_FALSE(audio.IsPlaying(player));
  EXPECT_FALSE(audio.IsPlaying(99));
}

// A quitting game hands the close to a thread of its own, whatever the device is doing
// then: playing, still being opened in the background, or never opened; what is asked of
// it after that does nothing. Once the audio is gone, so is the SDL audio it started.
TEST_F(SdlAudioTest, AQuittingGameClosesTheDeviceInTheBackgroundWhateverItIsDoing) {
  const auto clip = Tone(5);
  const struct {
    const char* name;
    std::function<void(SdlAudio&)> before;
  } cases[] = {
      {"playing",
       [&](SdlAudio& audio) {
         const int player = audio.CreatePlayer();
         audio.PlayOneShot(player, clip);
         ASSERT_TRUE(audio.IsPlaying(player));
       }},
      {"opening in the background", [](SdlAudio& audio) { audio.PrepareDevice(); }},
      {"never opened", [](SdlAudio&) {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      SdlAudio audio(log);
      c.before(audio);
      audio.BeginClose();
      audio.BeginClose();  // a second call changes nothing
      // The scene's teardown still stops its players: every call is a silent no-op now.
      EXPECT_EQ(audio.CreatePlayer(), -1);
      audio.PlayOneShot(0, clip);
      EXPECT_FALSE(audio.IsPlaying(0));
      audio.Stop(0);
      audio.SetPaused(true);
      audio.DestroyPlayer(0);
      audio.PrepareDevice();
      EXPECT_FALSE(audio.DeviceReady());
      EXPECT_FALSE(audio.HasDevice());
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  }
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().message;
}

// A process that is ending does not wait for a device still being opened: the game's pool
// is held here, so the open cannot even begin, and the audio's end returns at once, opening
// nothing. Without a close begun there is nothing to leave behind.
TEST_F(SdlAudioTest, AnEndingProcessLeavesADeviceStillBeingOpenedAndWaitsForNothing) {
  std::promise<void> opened;
  std::shared_future<void> gate = opened.get_future().share();
  std::atomic<bool> held{false};
  {
    JobSystem jobs(1);
    jobs.Start(
        "holds-the-pool",
        [&] {
          held = true;
          gate.wait_for(std::chrono::seconds(30));
        },
        AtQuit::Abandon);
    while (!held) std::this_thread::yield();
    {
      SdlAudio audio(log, jobs);
      audio.PrepareDevice();
      EXPECT_FALSE(audio.DeviceReady());
      audio.BeginClose();
      EXPECT_TRUE(audio.Abandon());
    }  // the old close would have opened and closed the device here, on this thread
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  }  // and the pool's end does not begin the open either
  opened.set_value();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  {
    SdlAudio audio(log);
    const int player = audio.CreatePlayer();
    audio.PlayOneShot(player, Tone(1));
    EXPECT_FALSE(audio.Abandon()) << "before BeginClose there is no close to leave behind";
  }  // so the end closes the device as ever
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().message;
}

TEST_F(SdlAudioTest, WithoutAnyAudioTheGameCarriesOnSilently) {
  SdlAudio audio(log);
  // The device opens when it is first wanted.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  EXPECT_FALSE(audio.HasDevice());
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_EQ(log.Lines().size(), 1u);
  const int player = audio.CreatePlayer();
  audio.PlayOneShot(player, Tone(1));
  EXPECT_FALSE(audio.IsPlaying(player));
  audio.SetPaused(true);
  EXPECT_TRUE(audio.Paused());
  audio.Stop(player);
  audio.DestroyPlayer(player);
  EXPECT_EQ(log.Lines().size(), 1u) << "said once, not at every sound";
}

}  // namespace
}  // namespace trivium

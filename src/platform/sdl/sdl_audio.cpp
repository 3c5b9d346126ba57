#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/jobs.h"
#include "core/log.h"
#include "platform/sdl/sdl_jobs.h"

namespace trivium {
namespace {

// SDL_mixer marks a channel paused with the tick count, and a count of 0 reads as "not
// paused": a pause in SDL's first millisecond (the audio subsystem started just now) would
// be lost, and the clip would play through. The wait is at most that millisecond.
void PauseChannel(int channel) {
  while (SDL_GetTicks() == 0) SDL_Delay(1);
  Mix_Pause(channel);
}

}  // namespace

struct SdlAudio::State {
  // Opens the device at the first sound, or takes over what the opener did; true when the
  // mixer is up. Frame thread only.
  bool EnsureOpen();
  // The slow part: the audio subsystem, the device and the mixer. Touches nothing but
  // `opened`, `failure` and `startedSubsystem`, so that it can run on the opener.
  void OpenDevice();
  // Waits for the opener, then closes whatever it or a sound opened. Runs on the closer
  // once BeginClose has handed it over, else in the destructor.
  void Close();

  Log* log = nullptr;
  bool open = false;
  bool silent = false;            // no audio at all, already said in the log
  bool startedSubsystem = false;  // SDL audio was started here, so it is stopped here
  bool paused = false;
  int channels = 0;                 // allocated mixer channels
  std::vector<bool> inUse;          // by channel: a player owns it
  std::vector<bool> startedPaused;  // by channel: its clip began while the sound was off
  // Decoded once per clip. The clip is held so its address cannot be reused by another.
  struct Cached {
    SoundClipPtr clip;
    Mix_Chunk* chunk = nullptr;
  };
  std::map<const SoundClip*, Cached> chunks;
  std::map<const SoundClip*, bool> failed;  // clips that did not decode, logged once

  JobSystem* jobs = nullptr;
  // The job that runs OpenDevice, set by PrepareDevice. Owns: a share of this state, so
  // that a quitting game may leave it running (Abandon). Writes: `opened`, `failure` and
  // `startedSubsystem`, which the frame thread reads only after waiting for it.
  Job opener;
  bool openerStarted = false;  // frame thread: `opener` is set
  bool prepared = false;       // PrepareDevice was called
  bool opened = false;
  std::string failure;  // for the log, which belongs to the frame thread
  // BeginClose's job: waits for the opener, then runs Close. Owns a share of this state;
  // from its start the state is its alone.
  Job closer;
  bool closing = false;                // BeginClose was called: every call is a no-op (frame thread)
  std::atomic<bool> abandoned{false};  // the process ends without the close: the closer closes nothing
};

void SdlAudio::State::OpenDevice() {
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      failure = std::string("sound: no audio (") + SDL_GetError() + "); playing silently";
      return;
    }
    startedSubsystem = true;
  }
  // Small buffers keep the answer chime on the frame of the answer. SDL waits two buffers'
  // worth on close, so the dummy driver of a headless run, which nobody hears, gets the
  // smallest one that SDL still sleeps between (its wait is whole milliseconds: 64 samples
  // are 1 ms, so closing costs 2 ms where 128 cost 4): a scripted run ends without a pause.
  const char* driver = SDL_GetCurrentAudioDriver();
  int samples = (driver && SDL_strcmp(driver, "dummy") == 0) ? 64 : 1024;
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, samples) != 0) {
    failure = std::string("sound: no audio device (") + Mix_GetError() + "); playing silently";
    return;
  }
  Mix_Init(MIX_INIT_OGG);
  opened = true;
}

bool SdlAudio::State::EnsureOpen() {
  if (open) return true;
  if (silent) return false;
  // Opened in the background as a rule; a sound before that (or in a test) opens here.
  if (openerStarted) {
    opener.Wait();
    openerStarted = false;
  } else {
    OpenDevice();
  }
  if (!opened) {
    log->Warning(failure);
    silent = true;
    return false;
  }
  // Players made before now already have their numbers: give them their channels. A pause
  // set before now needs nothing more, as nothing can have been playing.
  Mix_AllocateChannels(channels);
  open = true;
  return true;
}

SdlAudio::SdlAudio(Log& log) : SdlAudio(log, nullptr) {}

SdlAudio::SdlAudio(Log& log, JobSystem& jobs) : SdlAudio(log, &jobs) {}

SdlAudio::SdlAudio(Log& log, JobSystem* jobs) : state_(std::make_shared<State>()) {
  if (!jobs) {
    ownJobs_ = std::make_unique<JobSystem>();
    ForgetSdlStateAtThreadEnd(*ownJobs_);
    jobs = ownJobs_.get();
  }
  state_->jobs = jobs;
  state_->log = &log;
}

void SdlAudio::PrepareDevice() {
  State& s = *state_;
  if (s.closing) return;
  s.prepared = true;
  if (s.open || s.silent || s.openerStarted) return;
  // Without threads (the browser) it opens here, which the page does at the first tap.
  s.opener = s.jobs->Start(
      "audio-open", [state = state_] { state->OpenDevice(); }, AtQuit::Abandon);
  s.openerStarted = true;
}

void SdlAudio::State::Close() {
  if (openerStarted) {
    opener.Wait();
    openerStarted = false;
  }
  if (abandoned.load()) return;
  if (opened) {
    Mix_HaltChannel(-1);
    for (auto& [clip, cached] : chunks) Mix_FreeChunk(cached.chunk);
    chunks.clear();
    Mix_CloseAudio();
    Mix_Quit();
    opened = open = false;
  }
  if (startedSubsystem) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    startedSubsystem = false;
  }
}

SdlAudio::~SdlAudio() {
  State& s = *state_;
  if (s.abandoned.load()) return;  // the closer keeps its share of the state
  if (s.closing) s.closer.Wait();
  else s.Close();
}

void SdlAudio::BeginClose() {
  State& s = *state_;
  if (s.closing) return;
  s.closing = true;
  s.closer = s.jobs->Start(
      "audio-close", [state = state_] { state->Close(); }, AtQuit::Abandon);
}

bool SdlAudio::Abandon() {
  State& s = *state_;
  if (!s.closing || s.closer.Done()) return false;
  s.abandoned.store(true);
  return true;
}

bool SdlAudio::HasDevice() const { return !state_->closing && state_->EnsureOpen(); }

bool SdlAudio::DeviceReady() const {
  const State& s = *state_;
  if (s.closing) return false;
  if (s.open || s.silent) return true;
  // Before the first frame is on screen the device is not to be opened.
  if (!s.prepared) return false;
  return !s.openerStarted || s.opener.Done();
}

int SdlAudio::CreatePlayer() {
  State& s = *state_;
  if (s.closing) return -1;
  for (int i = 0; i < s.channels; ++i) {
    if (!s.inUse[static_cast<std::size_t>(i)]) {
      s.inUse[static_cast<std::size_t>(i)] = true;
      return i;
    }
  }
  const int player = s.channels++;
  s.inUse.push_back(true);
  s.startedPaused.push_back(false);
  if (s.open) Mix_AllocateChannels(s.channels);
  return player;
}

void SdlAudio::DestroyPlayer(int player) {
  State& s = *state_;
  if (s.closing) return;
  if (player < 0 || player >= s.channels) return;
  Stop(player);
  s.inUse[static_cast<std::size_t>(player)] = false;
}

void SdlAudio::PlayOneShot(int player, const SoundClipPtr& clip, float volume) {
  State& s = *state_;
  if (s.closing || !clip || player < 0 || player >= s.channels || !s.EnsureOpen()) return;
  auto it = s.chunks.find(clip.get());
  if (it == s.chunks.end()) {
    if (s.failed.count(clip.get())) return;
    const std::vector<std::uint8_t>& bytes = clip->Bytes();
    SDL_RWops* rw = bytes.empty() ? nullptr : SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // Closed here: the mixer leaks the stream when it does not recognise the format.
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, /*freesrc=*/0) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!chunk) {
      s.log->Warning(bytes.empty() ? "sound: cannot read " + clip->name
                                   : "sound: cannot decode " + clip->name + " (" + Mix_GetError() + ")");
      s.failed[clip.get()] = true;
      return;
    }
    it = s.chunks.emplace(clip.get(), State::Cached{clip, chunk}).first;
  }
  // Started at volume 0 while the sound is off: the mixer could run between starting the
  // channel and pausing it.
  const int level = s.paused ? 0 : static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
  Mix_Volume(player, level);
  if (Mix_PlayChannel(player, it->second.chunk, 0) < 0) return;
  s.startedPaused[static_cast<std::size_t>(player)] = s.paused;
  if (s.paused) PauseChannel(player);
}

void SdlAudio::Stop(int player) {
  if (state_->closing || !state_->open || player < 0 || player >= state_->channels) return;
  Mix_HaltChannel(player);
}

bool SdlAudio::IsPlaying(int player) const {
  if (state_->closing || !state_->open || player < 0 || player >= state_->channels) return false;
  return Mix_Playing(player) != 0;
}

void SdlAudio::SetPaused(bool paused) {
  State& s = *state_;
  if (s.paused == paused) return;
  s.paused = paused;
  if (s.closing || !s.open) return;
  if (paused) {
    PauseChannel(-1);
    return;
  }
  // A click made while the sound was off is not played minutes later; clips that were
  // interrupted by the pause carry on.
  for (int i = 0; i < s.channels; ++i) {
    if (s.startedPaused[static_cast<std::size_t>(i)]) Mix_HaltChannel(i);
    s.startedPaused[static_cast<std::size_t>(i)] = false;
  }
  Mix_Resume(-1);
}

bool SdlAudio::Paused() const { return state_->paused; }

}  // namespace trivium

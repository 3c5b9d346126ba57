#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/log.h"

namespace trivium {

namespace {

// SDL2_mixer brings FluidSynth and, with it, PulseAudio, GLib, OpenMP and more: loading
// them at start costs more than opening the window. So the mixer is opened at the first
// sound, and only the few entry points used here are looked up.
struct MixerApi {
  decltype(&Mix_Init) init = nullptr;
  decltype(&Mix_Quit) quit = nullptr;
  decltype(&Mix_OpenAudio) openAudio = nullptr;
  decltype(&Mix_CloseAudio) closeAudio = nullptr;
  decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
  decltype(&Mix_LoadWAV_RW) loadWav = nullptr;
  decltype(&Mix_FreeChunk) freeChunk = nullptr;
  decltype(&Mix_PlayChannelTimed) playChannelTimed = nullptr;
  decltype(&Mix_HaltChannel) haltChannel = nullptr;
  decltype(&Mix_Volume) volume = nullptr;
  decltype(&Mix_Pause) pause = nullptr;
  decltype(&Mix_Resume) resume = nullptr;
  decltype(&Mix_Playing) playing = nullptr;
};

template <typename Fn>
bool Resolve(void* library, const char* name, Fn& out, std::string& error) {
  void* symbol = dlsym(library, name);
  if (!symbol) {
    if (error.empty()) error = std::string("missing ") + name;
    return false;
  }
  out = reinterpret_cast<Fn>(symbol);
  return true;
}

// Empty on success, otherwise why the mixer cannot be used. The library stays loaded for
// the life of the process: unloading it under SDL's audio thread is not worth the risk.
std::string OpenMixer(MixerApi& a) {
  void* library = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = dlerror();
    return why ? why : "libSDL2_mixer-2.0.so.0 cannot be opened";
  }
  std::string e;
  bool ok = Resolve(library, "Mix_Init", a.init, e);
  ok = Resolve(library, "Mix_Quit", a.quit, e) && ok;
  ok = Resolve(library, "Mix_OpenAudio", a.openAudio, e) && ok;
  ok = Resolve(library, "Mix_CloseAudio", a.closeAudio, e) && ok;
  ok = Resolve(library, "Mix_AllocateChannels", a.allocateChannels, e) && ok;
  ok = Resolve(library, "Mix_LoadWAV_RW", a.loadWav, e) && ok;
  ok = Resolve(library, "Mix_FreeChunk", a.freeChunk, e) && ok;
  ok = Resolve(library, "Mix_PlayChannelTimed", a.playChannelTimed, e) && ok;
  ok = Resolve(library, "Mix_HaltChannel", a.haltChannel, e) && ok;
  ok = Resolve(library, "Mix_Volume", a.volume, e) && ok;
  ok = Resolve(library, "Mix_Pause", a.pause, e) && ok;
  ok = Resolve(library, "Mix_Resume", a.resume, e) && ok;
  ok = Resolve(library, "Mix_Playing", a.playing, e) && ok;
  return ok ? std::string() : e;
}

}  // namespace

struct SdlAudio::State {
  // Opens the mixer the first time sound is wanted; true when it is up.
  bool EnsureOpen();

  Log* log = nullptr;
  bool open = false;
  bool silent = false;            // no audio at all, already said in the log
  bool startedSubsystem = false;  // SDL audio was started here, so it is stopped here
  bool paused = false;
  int channels = 0;               // allocated mixer channels
  MixerApi mix;                   // filled when open
  std::vector<bool> inUse;        // by channel: a player owns it
  std::vector<bool> startedPaused;  // by channel: its clip began while the sound was off
  // Decoded once per clip. The clip is held so its address cannot be reused by another.
  struct Cached {
    SoundClipPtr clip;
    Mix_Chunk* chunk = nullptr;
  };
  std::map<const SoundClip*, Cached> chunks;
  std::map<const SoundClip*, bool> failed;  // clips that did not decode, logged once
};

bool SdlAudio::State::EnsureOpen() {
  if (open) return true;
  if (silent) return false;
  silent = true;  // until proven otherwise: every failure below is said once, here
  if (const std::string failure = OpenMixer(mix); !failure.empty()) {
    log->Warning("sound: SDL2_mixer is not available (" + failure + "); playing silently");
    return false;
  }
  // Small buffers keep the answer chime on the frame of the answer. The dummy driver of a
  // headless run waits two buffers' worth on close, so it gets a smaller one: a scripted
  // run ends without a pause, and nobody hears it anyway.
  const char* driver = SDL_GetCurrentAudioDriver();
  int samples = (driver && SDL_strcmp(driver, "dummy") == 0) ? 128 : 1024;
  if (mix.openAudio(44100, MIX_DEFAULT_FORMAT, 2, samples) != 0) {
    log->Warning(std::string("sound: no audio device (") + SDL_GetError() + "); playing silently");
    return false;
  }
  mix.init(MIX_INIT_OGG);
  // Players made before now already have their numbers: give them their channels. A pause
  // set before now needs nothing more, as nothing can have been playing.
  mix.allocateChannels(channels);
  silent = false;
  open = true;
  return true;
}

SdlAudio::SdlAudio(Log& log) : state_(std::make_unique<State>()) {
  state_->log = &log;
  // The driver is chosen now, as the caller set it up; only the mixer waits for a sound.
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      log.Warning(std::string("sound: no audio (") + SDL_GetError() + "); playing silently");
      state_->silent = true;
      return;
    }
    state_->startedSubsystem = true;
  }
}

SdlAudio::~SdlAudio() {
  State& s = *state_;
  if (s.open) {
    s.mix.haltChannel(-1);
    for (auto& [clip, cached] : s.chunks) s.mix.freeChunk(cached.chunk);
    s.mix.closeAudio();
    s.mix.quit();
  }
  if (s.startedSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::HasDevice() const { return state_->EnsureOpen(); }

int SdlAudio::CreatePlayer() {
  State& s = *state_;
  for (int i = 0; i < s.channels; ++i) {
    if (!s.inUse[static_cast<std::size_t>(i)]) {
      s.inUse[static_cast<std::size_t>(i)] = true;
      return i;
    }
  }
  const int player = s.channels++;
  s.inUse.push_back(true);
  s.startedPaused.push_back(false);
  if (s.open) s.mix.allocateChannels(s.channels);
  return player;
}

void SdlAudio::DestroyPlayer(int player) {
  State& s = *state_;
  if (player < 0 || player >= s.channels) return;
  Stop(player);
  s.inUse[static_cast<std::size_t>(player)] = false;
}

void SdlAudio::PlayOneShot(int player, const SoundClipPtr& clip, float volume) {
  State& s = *state_;
  if (!clip || player < 0 || player >= s.channels || !s.EnsureOpen()) return;
  auto it = s.chunks.find(clip.get());
  if (it == s.chunks.end()) {
    if (s.failed.count(clip.get())) return;
    SDL_RWops* rw = SDL_RWFromConstMem(clip->bytes.data(), static_cast<int>(clip->bytes.size()));
    // Closed here: the mixer leaks the stream when it does not recognise the format.
    Mix_Chunk* chunk = rw ? s.mix.loadWav(rw, /*freesrc=*/0) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!chunk) {
      s.log->Warning("sound: cannot decode " + clip->name + " (" + SDL_GetError() + ")");
      s.failed[clip.get()] = true;
      return;
    }
    it = s.chunks.emplace(clip.get(), State::Cached{clip, chunk}).first;
  }
  // Started at volume 0 while the sound is off: the mixer could run between starting the
  // channel and pausing it.
  const int level = s.paused ? 0 : static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
  s.mix.volume(player, level);
  if (s.mix.playChannelTimed(player, it->second.chunk, 0, -1) < 0) return;
  s.startedPaused[static_cast<std::size_t>(player)] = s.paused;
  if (s.paused) s.mix.pause(player);
}

void SdlAudio::Stop(int player) {
  if (!state_->open || player < 0 || player >= state_->channels) return;
  state_->mix.haltChannel(player);
}

bool SdlAudio::IsPlaying(int player) const {
  if (!state_->open || player < 0 || player >= state_->channels) return false;
  return state_->mix.playing(player) != 0;
}

void SdlAudio::SetPaused(bool paused) {
  State& s = *state_;
  if (s.paused == paused) return;
  s.paused = paused;
  if (!s.open) return;
  if (paused) {
    s.mix.pause(-1);
    return;
  }
  // A click made while the sound was off is not played minutes later; clips that were
  // interrupted by the pause carry on.
  for (int i = 0; i < s.channels; ++i) {
    if (s.startedPaused[static_cast<std::size_t>(i)]) s.mix.haltChannel(i);
    s.startedPaused[static_cast<std::size_t>(i)] = false;
  }
  s.mix.resume(-1);
}

bool SdlAudio::Paused() const { return state_->paused; }

}  // namespace trivium

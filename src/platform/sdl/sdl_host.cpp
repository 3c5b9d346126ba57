#include "platform/sdl/sdl_host.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdlib>

#include "core/jobs.h"
#include "core/log.h"
#include "platform/sdl/quiet_sound_system.h"
#include "platform/sdl/sdl_jobs.h"

namespace trivium {

class SdlSession {
 public:
  explicit SdlSession(Uint32 subsystems) : subsystems_(subsystems) {}
  ~SdlSession() {
    if (TTF_WasInit()) TTF_Quit();
    IMG_Quit();
    SDL_QuitSubSystem(subsystems_);
    if (!audioLeftRunning) SDL_Quit();  // and the audio that SdlAudio started
  }
  bool audioLeftRunning = false;  // a sound device is still being opened: SDL goes with the process
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;

 private:
  Uint32 subsystems_;
};

SdlBackends::SdlBackends() = default;
SdlBackends::SdlBackends(SdlBackends&&) noexcept = default;
SdlBackends& SdlBackends::operator=(SdlBackends&&) noexcept = default;
SdlBackends::~SdlBackends() {
  // Everything that holds SDL objects goes before SDL itself. The sound device closes
  // meanwhile, as closing it waits for its buffers to drain.
  device.reset();
  if (audio) audio->BeginClose();
  images.reset();
  renderer.reset();
  window.reset();
  if (audio && abandonAudioOpenAtEnd && audio->Abandon() && session) session->audioLeftRunning = true;
  audio.reset();
  session.reset();
}

Result<SdlBackends> CreateSdlBackends(const SdlOptions& options, Log& log) {
  auto jobs = std::make_unique<JobSystem>();
  auto sdl = CreateSdlBackends(options, log, *jobs);
  if (sdl) sdl->ownJobs = std::move(jobs);
  return sdl;
}

Result<SdlBackends> CreateSdlBackends(const SdlOptions& options, Log& log, JobSystem& jobs) {
  ForgetSdlStateAtThreadEnd(jobs);
  if (options.headless) {
    // Forced over any SDL_VIDEODRIVER in the environment: headless must never reach for a
    // display. The dummy video driver draws nothing and needs no EGL.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  }
  if (!options.appId.empty()) {
    setenv("SDL_VIDEO_X11_WMCLASS", options.appId.c_str(), /*overwrite=*/0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.appId.c_str(), /*overwrite=*/0);
  }
  // The game handles the back key and closing itself.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    return MakeError(std::string("cannot start SDL video: ") + SDL_GetError());
  }
  Uint32 subsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
  // Controllers only for rumble: a machine without them is normal, and a headless run
  // has nobody holding one.
  if (!options.headless && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) subsystems |= SDL_INIT_GAMECONTROLLER;

  SdlBackends sdl;
  sdl.session = std::make_unique<SdlSession>(subsystems);
  const bool onlyChanges = options.drawOnlyChanges && !options.headless && options.painting == Painting::Software;
  sdl.window =
      std::make_unique<SdlWindow>(options.headless, options.title, log,
                                  onlyChanges ? SdlWindow::Presenting::ChangedParts : SdlWindow::Presenting::Whole);
  if (!sdl.window->Ok()) return MakeError(std::string("cannot open the game window: ") + SDL_GetError());
  if (!options.headless && !options.icon.empty()) sdl.window->SetIcon(options.icon.string());
  sdl.abandonAudioOpenAtEnd = options.abandonAudioOpenAtEnd;
  sdl.renderer = std::make_unique<SdlRenderer>(*sdl.window, log, options.fontDir, options.painting, jobs);
  if (onlyChanges) sdl.renderer->SetDrawOnlyChanges(true);
  sdl.images = std::make_unique<SdlImageCodec>();
  if (options.quietSoundSystem) QuietSoundSystemErrors();
  sdl.audio = std::make_unique<SdlAudio>(log, jobs);  // starts SDL audio itself, or stays silent
  sdl.device = std::make_unique<SdlDevice>(sdl.window.get(), log);
  return sdl;
}

}  // namespace trivium

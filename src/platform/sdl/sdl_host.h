#pragma once
// The real desktop backends in one bundle, so the app builds its Host from a single call:
//
//   auto sdl = CreateSdlBackends({.headless = true}, log);
//   if (!sdl) { log.Error(sdl.ErrorText()); return 1; }
//   Host host{..., *sdl->images, *sdl->renderer, *sdl->audio, *sdl->device, ...};
//   while (!sdl->device->QuitRequested()) loop.Step(dt, sdl->window->PumpEvents());
//
// Headless runs the dummy video and audio drivers: no display, no sound card, the same
// software renderer, so screenshots match what a window shows.
#include <filesystem>
#include <memory>
#include <string>

#include "core/result.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_device.h"
#include "platform/sdl/sdl_image_codec.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_window.h"

namespace trivium {

class JobSystem;
class Log;

struct SdlOptions {
  bool headless = false;
  std::string title = "Trivium";
  std::filesystem::path fontDir;           // the assets' fonts/ folder
  Painting painting = Painting::Software;  // how a window is drawn (headless: always software)
  // For a process that ends with the backends: quitting does not wait for a sound device
  // that is still being opened (SdlAudio::Abandon), and SDL is then left to the process's
  // end, which should come without its exit handlers (JobSystem::AbandonableRunning).
  bool abandonAudioOpenAtEnd = false;
  // The sound system's own messages (ALSA's, when there is no sound card) stay off stderr.
  bool quietSoundSystem = false;
  // The desktop entry's id, as the window's class (X11's WM_CLASS, Wayland's app id), so a
  // dock matches the window to its entry and icon. An SDL_VIDEO_X11_WMCLASS of the
  // player's own wins.
  std::string appId = {};
  std::filesystem::path icon = {};  // the window's icon (PNG); none when empty
  // A window drawn in software draws and presents only what changed from frame to frame
  // (SdlRenderer::SetDrawOnlyChanges, SdlWindow::Presenting::ChangedParts).
  bool drawOnlyChanges = false;
};

// Owns SDL itself: declared first, so SDL shuts down after every backend that uses it.
class SdlSession;

struct SdlBackends {
  SdlBackends();
  SdlBackends(SdlBackends&&) noexcept;
  SdlBackends& operator=(SdlBackends&&) noexcept;
  ~SdlBackends();

  std::unique_ptr<JobSystem> ownJobs;  // when none was handed in: first, so it ends last
  std::unique_ptr<SdlSession> session;
  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<SdlRenderer> renderer;
  std::unique_ptr<SdlImageCodec> images;
  std::unique_ptr<SdlAudio> audio;
  std::unique_ptr<SdlDevice> device;
  bool abandonAudioOpenAtEnd = false;
  // The sound system's own messages (ALSA's, when there is no sound card) stay off stderr.
  bool quietSoundSystem = false;
};

// Starts SDL (video, events, audio and the game controllers), opens the window unless
// headless, and makes every backend. Fails only when video cannot start at all; a
// machine without sound gets silent audio and a log line. The backends' threads are jobs of
// `jobs`; without it the bundle keeps a pool of its own.
Result<SdlBackends> CreateSdlBackends(const SdlOptions& options, Log& log, JobSystem& jobs);
Result<SdlBackends> CreateSdlBackends(const SdlOptions& options, Log& log);

}  // namespace trivium

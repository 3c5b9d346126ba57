#include "app/app.h"

#if !defined(__EMSCRIPTEN__) && __has_include(<malloc.h>)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_registry.h"
#include "app/game_services.h"
#include "app/json_lines_log.h"
#include "app/options.h"
#include "app/party_panel.h"
#include "app/runner.h"
#include "app/save_notice.h"
#include "core/clock.h"
#include "core/frame_loop.h"
#include "core/frame_timer.h"
#include "core/jobs.h"
#include "core/late_worker.h"
#include "core/log.h"
#include "core/routine.h"
#include "core/scene/scene.h"
#include "core/scene/scene_file.h"
#include "core/services/files.h"
#include "core/services/host.h"
#include "core/services/input.h"
#include "core/services/prefs.h"
#include "core/services/random.h"
#include "core/services/resources.h"
#include "core/tween.h"
#include "modes/calendar_date.h"
#include "modes/modes_controller.h"
#include "platform/beast/beast_party_host.h"
#include "platform/beast/party_program.h"
#include "platform/curl/curl_downloader.h"
#include "platform/posix/file_preference_store.h"
#include "platform/posix/paths.h"
#include "platform/posix/stale_temporary_files.h"
#include "platform/sdl/sdl_clipboard.h"
#include "platform/sdl/sdl_host.h"

namespace trivium {
namespace {

using SteadyClock = std::chrono::steady_clock;

// A stall (a dragged window, a debugger, a slow disk) must not become a leap in game
// time that fires every wait at once.
constexpr double kMaxFrameSeconds = 0.1;
constexpr auto kFrameDuration =
    std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(GameClock::kFrameSeconds));

std::uint64_t FreshSeed() {
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

// Sleeps until the next frame's slot; a frame that ran late moves the schedule instead of
// being followed by a burst of catch-up frames.
class FramePacer {
 public:
  FramePacer() : next_(SteadyClock::now()) {}
  void Wait() {
    next_ += kFrameDuration;
    auto now = SteadyClock::now();
    if (next_ < now - kFrameDuration) next_ = now;
    std::this_thread::sleep_until(next_);
  }

 private:
  SteadyClock::time_point next_;
};

// The runner's frames on the real backends: exactly 1/60 s of game time each. The window's
// events are still pumped so that closing it ends the run, but a script's input is the
// only input.
class AppDriver final : public RunnerDriver {
 public:
  AppDriver(Host& host, Scene& scene, FrameLoop& loop, SdlWindow& window, bool realtime, LateWorker* late)
      : host_(host), scene_(scene), loop_(loop), window_(window), realtime_(realtime), late_(late) {}
  Host& GetHost() override { return host_; }
  FrameTimer* Timer() override { return loop_.timer; }
  Scene& GetScene() override { return scene_; }
  void RunFrame(FrameInput input) override {
    window_.PumpEvents();
    loop_.Step(GameClock::kFrameSeconds, std::move(input));
    if (late_) late_->Settle();
    if (realtime_) pacer_.Wait();
  }

 private:
  Host& host_;
  Scene& scene_;
  FrameLoop& loop_;
  SdlWindow& window_;
  bool realtime_;
  LateWorker* late_;
  FramePacer pacer_;
};

void RunWindow(FrameLoop& loop, SdlWindow& window, Device& device) {
  FramePacer pacer;
  auto last = SteadyClock::now();
  bool first = true;
  while (!device.QuitRequested()) {
    FrameInput input = window.PumpEvents();
    if (device.QuitRequested()) break;
    auto now = SteadyClock::now();
    double dt = first ? GameClock::kFrameSeconds : std::chrono::duration<double>(now - last).count();
    dt = std::clamp(dt, 0.0, kMaxFrameSeconds);
    last = now;
    first = false;
    loop.Step(dt, std::move(input));
    pacer.Wait();  // with vsync the present has waited already; this holds 60 fps without it
  }
}

bool HasDisplay() {
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    if (const char* value = std::getenv(variable); value && *value) return true;
  }
  return false;
}

int OptionError(const std::string& message) {
  std::fprintf(stderr, "trivium: %s\n", message.c_str());
  return 2;
}

// Everything one run owns, in the order it is built; members are destroyed in reverse,
// so the scene goes before the services it uses and SDL goes last.
class App {
 public:
  explicit App(Options options)
      : options_(std::move(options)), stderrLog_(options_.verbose ? LogLevel::Info : LogLevel::Warning) {}
  int Run();
  // Jobs the quit did not wait for (the sound device's opening) are still running.
  bool LeavesJobsRunning() const { return jobs_.AbandonableRunning() > 0; }

 private:
  Log& CurrentLog() { return runnerMode_ ? static_cast<Log&>(*jsonLog_) : stderrLog_; }
  int StartupError(const std::string& message);

  Options options_;
  // First, so that it ends last: every backend and the scene may have jobs on it.
  JobSystem jobs_;
  bool runnerMode_ = false;
  StderrLog stderrLog_;
  std::unique_ptr<JsonLinesLog> jsonLog_;
};

int App::StartupError(const std::string& message) {
  std::fprintf(stderr, "trivium: %s\n", message.c_str());
  if (runnerMode_) {
    std::cout << nlohmann::json{{"error", message}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
              << '\n';
    std::cout.flush();
  }
  return 1;
}

int App::Run() {
  // A script reads before anything starts, so that a wrong path is a bad option.
  std::ifstream scriptFile;
  std::istream* script = nullptr;
  if (options_.script) {
    runnerMode_ = true;
    if (*options_.script == "-") {
      script = &std::cin;
    } else {
      scriptFile.open(*options_.script);
      if (!scriptFile) return OptionError("cannot read the script " + *options_.script);
      script = &scriptFile;
    }
    jsonLog_ = std::make_unique<JsonLinesLog>(std::cout);
  }
  std::filesystem::path assets = AssetsDir();
  if (assets.empty() && !options_.scene) {
    return StartupError(
        "cannot find the game's assets beside the program; set TRIVIUM_ASSETS to the folder "
        "that holds scenes/");
  }
  std::filesystem::path scenePath = ResolveScenePath(options_, assets);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(scenePath, ec)) return OptionError("no scene file at " + scenePath.string());
  // The scene file is read and parsed while the rest starts (SDL above all), which it needs
  // nothing of. Owns: the path. Writes: only `parsed`, read after the job is waited for.
  auto parsed = std::make_shared<std::optional<Result<SceneDocument>>>();
  const Job sceneRead =
      jobs_.Start("scene-read", [parsed, path = scenePath.string()] { parsed->emplace(ReadSceneDocument(path)); });
  Log& log = CurrentLog();

  DataPaths paths = ResolveDataPaths(options_.dataDir);
  std::uint64_t seed = options_.seed.value_or(FreshSeed());

  // Without a display the window would open nowhere and the game run unseen, forever. A
  // video driver named in the environment (a console or off-screen one) is the player's
  // own choice and needs neither variable.
  const char* videoDriver = std::getenv("SDL_VIDEODRIVER");
  if (!options_.headless && !HasDisplay() && !(videoDriver && *videoDriver)) {
    return StartupError(
        "no display is set (DISPLAY, WAYLAND_DISPLAY): the window cannot be seen; run under "
        "xvfb-run, or use --headless --script FILE");
  }
  // TRIVIUM_PAINTER=gpu draws the window through SDL's renderer, as the browser build does,
  // to compare the two by eye; screenshots stay the software painter's either way.
  const char* painter = std::getenv("TRIVIUM_PAINTER");
  const Painting painting = painter && std::string_view(painter) == "gpu" ? Painting::Gpu : Painting::Software;
  // Only what changed is drawn in a player's window (the CPU of an idle screen); a script's
  // frames and TRIVIUM_FULL_FRAMES=1 draw and present every frame whole.
  const char* fullFrames = std::getenv("TRIVIUM_FULL_FRAMES");
  const bool drawOnlyChanges = !runnerMode_ && !(fullFrames && std::string_view(fullFrames) == "1");
  auto sdl = CreateSdlBackends(SdlOptions{.headless = options_.headless,
                                          .title = "Trivium",
                                          .fontDir = assets / "fonts",
                                          .painting = painting,
                                          .abandonAudioOpenAtEnd = true,
                                          .quietSoundSystem = !options_.verbose,
                                          .appId = "io.trivium.Trivium",
                                          .icon = assets / "icons" / "trivium.png",
                                          .drawOnlyChanges = drawOnlyChanges},
                               log, jobs_);
  if (!sdl) return StartupError("cannot start SDL: " + sdl.ErrorText());

  // What a kill during an earlier save left behind, before anything here saves again.
  for (const auto& dir : {paths.prefsFile.parent_path(), paths.cacheDir, paths.cacheDir / "Screenshots"}) {
    RemoveStaleTemporaryFiles(dir, log);
  }
  FilePreferenceStore prefs(paths.prefsFile, log);
  // The modes keep their records in a file of their own beside the preferences, opened
  // when the scene has them.
  std::unique_ptr<FilePreferenceStore> modesStore;
  CurlDownloader downloads(DownloadLimits{}, log);
  // Shares land in the run's own data directory when it has one (D/Pictures/Trivium), so
  // tests and CI never write into the player's pictures. The toast that says where is
  // added once the scene exists.
  const std::filesystem::path sharedDir =
      options_.dataDir ? paths.prefsFile.parent_path() / "Pictures" : PlayerPicturesDir();
  RemoveStaleTemporaryFiles(sharedDir / "Trivium", log);  // what a kill during a share left
  GameServices services({.assets = assets,
                         .cacheDir = paths.cacheDir,
                         .sharedDir = sharedDir,
                         .seed = seed,
                         .openViewer = !options_.headless && !runnerMode_,
                         .simulatedAds = options_.ads == AdNetwork::Simulated},
                        log, *sdl->images);
  services.bridge.SetTextDelivery([](const std::string& text) -> Result<std::string> {
    if (auto copied = CopyToClipboard(text); !copied) return MakeError(copied.ErrorText());
    return std::string("Copied to the clipboard:\n") + text;
  });

  // A script's frames run as fast as the machine allows, so work on a thread would be done
  // after a different number of frames on every machine and under every load; there it runs
  // in the frame that asks for it, so a script plays the same frames everywhere. A player's
  // frames, and a script paced to the clock, keep the thread.
  // --late-worker puts the thread back, late by a fixed number of frames, so a script can
  // play the timing of a player's game and still the same frames everywhere.
  const bool scriptedFrames = runnerMode_ && !options_.realtime && options_.lateWorker == 0;
  JobLane lane(jobs_, "worker", scriptedFrames ? JobLane::Mode::Inline : JobLane::Mode::Threads);
  std::optional<LateWorker> late;
  if (runnerMode_ && options_.lateWorker > 0) late.emplace(jobs_, services.parts.clock, options_.lateWorker);
  Worker& worker = late ? static_cast<Worker&>(*late) : lane;
  Host& host = services.Build({.prefs = prefs,
                               .downloads = downloads,
                               .images = *sdl->images,
                               .renderer = *sdl->renderer,
                               .audio = *sdl->audio,
                               .device = *sdl->device,
                               .worker = worker,
                               .jobs = jobs_});

  // The party this game may host: nothing runs, and nothing is read, until the player
  // opens one from the home page.
  party::BeastPartyHost partyHost(PartyOptionsFromAssets(assets), jobs_, log);

  ComponentRegistry registry = GameRegistry();
  sceneRead.Wait();
  Result<SceneDocument> document = std::move(**parsed);
  parsed.reset();
  if (!document) return StartupError(document.ErrorText());
  auto loaded = BuildScene(document.Value(), host, registry);
  // The parsed document goes on a job too: freeing its thousands of nodes is no work for
  // the frame thread. Owns: the document, which goes with the job's captures on its thread.
  jobs_.Start("scene-free", [kept = std::make_shared<const SceneDocument>(std::move(document).Value())] {});
  if (!loaded) return StartupError(loaded.ErrorText());
  std::unique_ptr<Scene> scene = std::move(loaded.Value());
  services.ShowSharesOn(*scene);
  PartyPanel::AddTo(*scene, partyHost);
  // The player is told on screen, once, when progress stops reaching the disk (at once when
  // the data folder could not be used at start).
  bool noticeShown = false;
  prefs.OnNotKept([&] {
    if (std::exchange(noticeShown, true)) return;
    SaveNotice::AddTo(*scene, [&prefs] { return !prefs.NotKeptReason().empty(); });
  });
  sdl->device->SetPagesRoot(assets);
  if (ModesController* modes = scene->FindAny<ModesController>()) {
    modesStore = std::make_unique<FilePreferenceStore>(paths.prefsFile.parent_path() / "modes.json", log);
    modes->UseStore(*modesStore);
    if (options_.daily) modes->LaunchDaily(*CalendarDate::Parse(*options_.daily));
    if (options_.challenge) modes->LaunchChallenge(*options_.challenge, options_.challenger.value_or(""));
  }
  sdl->window->SetLetterboxColor(scene->clearColor.r, scene->clearColor.g, scene->clearColor.b);
  FrameLoop loop(host, *scene);
  // What the first frame shows is decoded on a lane of its own while that frame is set up,
  // and after it the scene's other pictures, one a frame, in scripts too: a frame waits for
  // any picture it draws before the lane is done with it, so this changes when the work is
  // done, never what a frame shows (the list game's category icons are ready when its
  // category screen opens).
  JobLane startupDecoder(jobs_, "startup-decode");
  loop.DecodeShownPicturesAhead(startupDecoder);
  loop.decodePicturesAhead = true;
  loop.aheadWorker = &startupDecoder;

  // Frames are timed only when asked: by the runner's `timing`, or from the start into the
  // frame log.
  FrameTimer frameTimer;
  std::ofstream frameLog;
  if (runnerMode_ || options_.frameLog) loop.timer = &frameTimer;
  if (options_.frameLog) {
    frameLog.open(*options_.frameLog, std::ios::trunc);
    if (!frameLog) return OptionError("cannot write the frame log " + options_.frameLog->string());
    frameTimer.onFrame = [&frameLog](const FrameTimer::Timed& t) {
      frameLog << nlohmann::json{{"frame", t.frame}, {"ms", t.ms}, {"memcpyMs", t.copyMs}, {"screen", *t.label}}.dump()
               << '\n';
    };
    frameTimer.Start("run");
  }

  int code = 0;
  if (runnerMode_) {
    AppDriver driver(host, *scene, loop, *sdl->window, options_.realtime, late ? &*late : nullptr);
    ScriptRunner runner(driver, std::cout);
    code = runner.Run(*script, /*flushEach=*/*options_.script == "-");
  } else {
    RunWindow(loop, *sdl->window, *sdl->device);
  }
  if (frameLog.is_open()) {
    frameLog << nlohmann::json{{"timing", frameTimer.Report()}}.dump() << '\n';
    frameLog.close();
  }
  loop.timer = nullptr;

  // The sound device takes a few milliseconds to close, and the screen's memory one or two
  // to hand back: both go on threads of their own while the rest is torn down.
  sdl->audio->BeginClose();
  sdl->renderer->BeginRelease();
  prefs.OnNotKept(nullptr);  // the last saves below come after the scene is gone
  scene->DestroyAll();
  scene.reset();
  // Every frame has flushed its writes already; what the scene's teardown wrote goes now, or
  // one that failed at a flush is tried once more. A store with nothing new costs no fsync.
  prefs.Save();
  prefs.Flush();
  if (modesStore) modesStore->Flush();
  services.parts.scheduler.StopAll();
  services.parts.tweens.KillAll();
  return code;
}

}  // namespace

namespace {

// glibc raises its threshold for handing large blocks to mmap to the size of the largest one
// freed (up to 32 MiB), and the heap then keeps what a play's large blocks leave behind: the
// decoded pictures of questions, the PNG bytes of captures, the resampled pictures of the
// renderer, made and freed on several threads' arenas. Over 1,000 picture questions that
// grew the resident memory by 3 MiB and more, in steps, with the renderer's own caches
// flat. A fixed threshold gives such blocks back to the system when they are freed, and a
// heap top over 1 MiB free is trimmed (bench/memory/picture_rss.py).
void KeepLargeBlocksOffTheHeap() {
#if defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD)
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  mallopt(M_TRIM_THRESHOLD, 1024 * 1024);
#endif
}

}  // namespace

int RunApp(int argc, char** argv) {
  KeepLargeBlocksOffTheHeap();
  std::vector<std::string> args(argv + 1, argv + argc);
  auto options = ParseOptions(args);
  if (!options) return OptionError(options.ErrorText());
  if (options->help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (options->version) {
    std::fputs(VersionText().c_str(), stdout);
    return 0;
  }
  int code = 0;
  bool jobsLeftRunning = false;
  {
    App app(std::move(options.Value()));
    code = app.Run();
    jobsLeftRunning = app.LeavesJobsRunning();
  }
  if (jobsLeftRunning) {
    // Everything of the game's is saved and closed; what still runs is inside a library
    // (ALSA probing for a sound card), whose exit handlers must not run under it.
    std::cout.flush();
    std::fflush(nullptr);
    std::_Exit(code);
  }
  return code;
}

}  // namespace trivium

// The game in a browser page: the same scene, controllers and SDL backends as on the
// desktop, with the browser's own services (fetch, IndexedDB, vibration, tabs, sharing)
// in place of curl, the disk and the desktop. The page (web/index.html) hands over the
// command line, mounts the data directory and preloads the assets under /assets.
//
// Played, the frame loop runs on the browser's animation frames. With `--script -` the
// page drives the headless runner's command language instead, one line per call of
// trivium_runner_execute, and runs the frames that `frames` and `wait` count one at a
// time through trivium_runner_step, so the browser's downloads go on between frames.
// A played page answers the same calls too, for looking at the game (dump, state, prefs).
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_registry.h"
#include "app/game_services.h"
#include "app/json_lines_log.h"
#include "app/options.h"
#include "app/runner.h"
#include "core/clock.h"
#include "core/frame_loop.h"
#include "core/frame_timer.h"
#include "core/jobs.h"
#include "core/log.h"
#include "core/routine.h"
#include "core/scene/scene.h"
#include "core/scene/scene_file.h"
#include "core/services/host.h"
#include "core/services/input.h"
#include "core/services/random.h"
#include "core/tween.h"
#include "modes/calendar_date.h"
#include "modes/modes_controller.h"
#include "platform/desktop/desktop_share_bridge.h"
#include "platform/posix/paths.h"
#include "platform/sdl/sdl_host.h"
#include "platform/web/web_device.h"
#include "platform/web/web_downloader.h"
#include "platform/web/web_preferences.h"
#include "platform/web/web_share.h"

namespace trivium {
namespace {

constexpr const char* kAssets = "/assets";
constexpr const char* kDefaultDataDir = "/data/trivium";
// As on the desktop: a tab in the background gets no frames, and coming back must not
// become a leap in game time that fires every wait at once.
constexpr double kMaxFrameSeconds = 0.1;

enum RunnerState { kRunning = 0, kEnded = 1, kFailed = 2 };

std::uint64_t FreshSeed() {
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

class WebApp;
WebApp* app = nullptr;  // the page's one game; it lives as long as the page

class WebApp final : public RunnerDriver {
 public:
  explicit WebApp(Options options) : options_(std::move(options)) {}

  // Builds everything; false (with the reason printed) when the game cannot start.
  bool Start();
  void PlayFrame();

  // The runner's side.
  std::string Execute(const std::string& line);
  std::string Step();
  int Finish();
  double Pending() const { return runner_ ? static_cast<double>(runner_->PendingFrames()) : 0; }
  int State() const { return runnerState_; }
  bool RunnerMode() const { return options_.script.has_value(); }

  Host& GetHost() override { return services_->parts.Get(); }
  Scene& GetScene() override { return *scene_; }
  FrameTimer* Timer() override { return &timer_; }
  void RunFrame(FrameInput input) override {
    window().PumpEvents();  // the page's own input is ignored while a script drives
    loop_->Step(GameClock::kFrameSeconds, std::move(input));
    FirstFrameShown();
  }

 private:
  SdlWindow& window() { return *sdl_.window; }
  Log& log() { return RunnerMode() ? static_cast<Log&>(*jsonLog_) : stderrLog_; }
  void FirstFrameShown() {
    if (firstFrame_) return;
    firstFrame_ = true;
    NotifyPage("first-frame");
  }
  std::string TakeOutput() {
    std::string text = out_.str();
    out_.str({});
    out_.clear();
    return text;
  }
  void EndRun(RunnerStatus status);

  Options options_;
  JobSystem jobs_;  // before everything that starts jobs, so that it ends after them
  StderrLog stderrLog_;
  std::ostringstream out_;
  std::unique_ptr<JsonLinesLog> jsonLog_;
  SdlBackends sdl_;
  std::unique_ptr<WebPreferenceStore> prefs_;
  std::unique_ptr<WebPreferenceStore> modesStore_;  // the modes' own file, when the scene has them
  std::unique_ptr<WebDownloader> downloads_;
  std::unique_ptr<WebDevice> device_;
  JobLane worker_{jobs_, "worker"};  // the page has no threads: its jobs run where they start
  std::unique_ptr<GameServices> services_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<FrameLoop> loop_;
  FrameTimer timer_;  // the runner's `timing`
  std::unique_ptr<ScriptRunner> runner_;
  int lineNumber_ = 0;
  int runnerState_ = kRunning;
  bool firstFrame_ = false;
  double lastFrameMs_ = 0;
};

bool WebApp::Start() {
  if (RunnerMode()) {
    jsonLog_ = std::make_unique<JsonLinesLog>(out_);
    // As the desktop's headless runner: nobody listens, and the page's audio would cost
    // every frame its mixing.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  stderrLog_.SetLeast(options_.verbose ? LogLevel::Info : LogLevel::Warning);
  Log& log = this->log();
  const std::filesystem::path scenePath = ResolveScenePath(options_, kAssets);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(scenePath, ec)) {
    std::fprintf(stderr, "trivium: no scene file at %s\n", scenePath.string().c_str());
    return false;
  }
  const DataPaths paths = ResolveDataPaths(options_.dataDir.value_or(kDefaultDataDir));
  const std::uint64_t seed = options_.seed.value_or(FreshSeed());

  // The page is drawn through WebGL: a full software frame uploaded as a texture every frame
  // does not keep 60 a second there. ?painter=software (TRIVIUM_PAINTER) draws it the
  // desktop's way, for comparison; screenshots are the software painter's either way.
  const char* painter = std::getenv("TRIVIUM_PAINTER");
  const Painting painting = painter && std::string_view(painter) == "software" ? Painting::Software : Painting::Gpu;
  auto sdl = CreateSdlBackends(SdlOptions{.headless = false,
                                          .title = "Trivium",
                                          .fontDir = std::filesystem::path(kAssets) / "fonts",
                                          .painting = painting},
                               log, jobs_);
  if (!sdl) {
    std::fprintf(stderr, "trivium: cannot start SDL: %s\n", sdl.ErrorText().c_str());
    return false;
  }
  sdl_ = std::move(sdl.Value());
  prefs_ = std::make_unique<WebPreferenceStore>(paths.prefsFile, log);
  downloads_ = std::make_unique<WebDownloader>(DownloadLimits{}, log);
  device_ = std::make_unique<WebDevice>(log);
  services_ = std::make_unique<GameServices>(GameServicesSetup{.assets = kAssets,
                                                               .cacheDir = paths.cacheDir,
                                                               .sharedDir = paths.prefsFile.parent_path() / "Pictures",
                                                               .seed = seed,
                                                               .openViewer = false,
                                                               .simulatedAds = options_.ads == AdNetwork::Simulated},
                                             log, *sdl_.images);
  services_->bridge.SetDelivery(&SharePictureInPage);
  services_->bridge.SetTextDelivery(&ShareTextInPage);
  Host& host = services_->Build({.prefs = *prefs_,
                                 .downloads = *downloads_,
                                 .images = *sdl_.images,
                                 .renderer = *sdl_.renderer,
                                 .audio = *sdl_.audio,
                                 .device = *device_,
                                 .worker = worker_,
                                 .jobs = jobs_});

  ComponentRegistry registry = GameRegistry();
  auto loaded = LoadSceneFile(scenePath.string(), host, registry);
  if (!loaded) {
    std::fprintf(stderr, "trivium: %s\n", loaded.ErrorText().c_str());
    if (RunnerMode()) out_ << nlohmann::json{{"error", loaded.ErrorText()}}.dump() << '\n';
    return false;
  }
  scene_ = std::move(loaded.Value());
  services_->ShowSharesOn(*scene_);
  if (ModesController* modes = scene_->FindAny<ModesController>()) {
    // The modes' file sits beside the preferences, in IndexedDB too.
    modesStore_ = std::make_unique<WebPreferenceStore>(paths.prefsFile.parent_path() / "modes.json", log);
    modes->UseStore(*modesStore_);
    if (const char* address = std::getenv("TRIVIUM_PAGE_ADDRESS"); address && *address) modes->PageAddress = address;
    if (options_.daily) modes->LaunchDaily(*CalendarDate::Parse(*options_.daily));
    if (options_.challenge) modes->LaunchChallenge(*options_.challenge, options_.challenger.value_or(""));
  }
  loop_ = std::make_unique<FrameLoop>(host, *scene_);
  loop_->timer = &timer_;  // off until a script starts timing
  runner_ = std::make_unique<ScriptRunner>(*this, out_);
  runner_->DeferFrames();
  return true;
}

void WebApp::PlayFrame() {
  if (device_->QuitRequested()) {
    // The page says goodbye. Every frame has flushed its writes; this catches a failed one.
    prefs_->Save();
    prefs_->Flush();
    emscripten_cancel_main_loop();
    return;
  }
  FrameInput input = window().PumpEvents();
  const double now = emscripten_get_now();
  double dt = lastFrameMs_ == 0 ? GameClock::kFrameSeconds : (now - lastFrameMs_) / 1000.0;
  lastFrameMs_ = now;
  loop_->Step(std::clamp(dt, 0.0, kMaxFrameSeconds), std::move(input));
  FirstFrameShown();
}

void WebApp::EndRun(RunnerStatus status) {
  if (runnerState_ != kRunning || status == RunnerStatus::Continue) return;
  runnerState_ = status == RunnerStatus::Failed ? kFailed : kEnded;
}

std::string WebApp::Execute(const std::string& line) {
  ++lineNumber_;
  if (runnerState_ != kRunning) {
    out_ << nlohmann::json{{"error", "line " + std::to_string(lineNumber_) + ": the run has ended"}}.dump() << '\n';
    return TakeOutput();
  }
  const RunnerStatus status = runner_->Execute(line, lineNumber_);
  // A played page's runner only looks at the game: a line that names nothing on screen, or
  // an expect that does not hold, is answered with its error and the next look still works.
  EndRun(!RunnerMode() && status == RunnerStatus::Failed ? RunnerStatus::Continue : status);
  return TakeOutput();
}

std::string WebApp::Step() {
  // Of a long wait only the last frame is drawn: the page shows one picture per command,
  // and the software rasteriser is the bulk of a frame's cost here. A screenshot draws
  // afresh, so what a script captures is the same.
  loop_->render = runner_->PendingFrames() <= 1;
  if (runnerState_ == kRunning && runner_->RunPendingFrame()) EndRun(RunnerStatus::Quit);
  loop_->render = true;
  return TakeOutput();
}

int WebApp::Finish() {
  if (runnerState_ == kRunning) runnerState_ = kEnded;
  // As the desktop's run ends: whatever is not written yet goes now.
  prefs_->Save();
  prefs_->Flush();
  return runnerState_ == kFailed ? 1 : 0;
}

// The returned text belongs to the caller (the page frees it).
char* Copy(const std::string& text) {
  char* out = static_cast<char*>(std::malloc(text.size() + 1));
  std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

}  // namespace
}  // namespace trivium

extern "C" {

EMSCRIPTEN_KEEPALIVE char* trivium_runner_execute(const char* line) {
  using trivium::app;
  if (!app) return trivium::Copy("{\"error\":\"the game has not started\"}\n");
  return trivium::Copy(app->Execute(line));
}

EMSCRIPTEN_KEEPALIVE char* trivium_runner_step() {
  using trivium::app;
  return trivium::Copy(app ? app->Step() : std::string());
}

EMSCRIPTEN_KEEPALIVE double trivium_runner_pending() { return trivium::app ? trivium::app->Pending() : 0; }
EMSCRIPTEN_KEEPALIVE int trivium_runner_state() { return trivium::app ? trivium::app->State() : 2; }
EMSCRIPTEN_KEEPALIVE int trivium_runner_finish() { return trivium::app ? trivium::app->Finish() : 1; }

}  // extern "C"

int main(int argc, char** argv) {
  using namespace trivium;
  std::vector<std::string> args(argv + 1, argv + argc);
  auto options = ParseOptions(args);
  if (!options) {
    std::fprintf(stderr, "trivium: %s\n", options.ErrorText().c_str());
    NotifyPage("start-failed");
    return 2;
  }
  app = new WebApp(std::move(options.Value()));
  if (!app->Start()) {
    NotifyPage("start-failed");
    return 1;
  }
  if (app->RunnerMode()) {
    NotifyPage("runner-ready");
    // The runtime stays up for the page's calls; main returns without ending it.
    emscripten_exit_with_live_runtime();
  }
  emscripten_set_main_loop([] { app->PlayFrame(); }, 0, 1);
  return 0;
}

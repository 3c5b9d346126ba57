#pragma once
// The shipped category-list scene on the real desktop backends (headless SDL, the software
// renderer, the SDL image codec), with a text question of a built-in bank on the game screen,
// for the game-side benchmarks. The clock is then stopped, so every frame measured shows
// the same open question.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/game_registry.h"
#include "core/frame_loop.h"
#include "core/host_builder.h"
#include "core/jobs.h"
#include "core/log.h"
#include "core/routine.h"
#include "core/scene/scene.h"
#include "core/scene/scene_file.h"
#include "core/services/files.h"
#include "core/services/host.h"
#include "core/services/prefs.h"
#include "core/services/random.h"
#include "core/services/resources.h"
#include "core/tween.h"
#include "mobile/ad_sdk.h"
#include "mobile/android_bridge.h"
#include "mobile/mobile_services.h"
#include "platform/posix/directory_resources.h"
#include "platform/posix/disk_file_system.h"
#include "platform/sdl/sdl_host.h"
#include "support/sim/sim_host.h"
#include "variants/demo1_controller.h"

namespace trivium::bench {

// How a benchmark wants the game: which assets, whether the game's worker runs its jobs on
// a thread (the desktop's) or inside the frame that starts them (a script's), and whether
// the host opens a question and stops the clock (the default) or leaves the home page up.
struct ListGameSetup {
  std::filesystem::path assets = TRIVIUM_BENCH_ASSETS;
  bool threadedWorker = true;
  bool openQuestion = true;
};

class ListGameHost {
 public:
  explicit ListGameHost(ListGameSetup setup = {})
      : jobs(), lane_(jobs, "worker", setup.threadedWorker ? JobLane::Mode::Threads : JobLane::Mode::Inline) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    cacheDir_ = std::filesystem::temp_directory_path() / ("trivium-bench-game-" + std::to_string(::getpid()));
    auto sdl = CreateSdlBackends(
        SdlOptions{.headless = true, .fontDir = std::filesystem::path(TRIVIUM_BENCH_ASSETS) / "fonts"}, log);
    if (!sdl) {
      error = sdl.ErrorText();
      return;
    }
    sdl_ = std::make_unique<SdlBackends>(std::move(sdl.Value()));
    resources_ = std::make_unique<DirectoryResources>(setup.assets, *sdl_->images, log);
    files_ = std::make_unique<DiskFileSystem>(cacheDir_);
    AddMobileServices(parts.extras, bridge, ads);
    host_ = &parts.Build({.log = log,
                          .prefs = prefs,
                          .resources = *resources_,
                          .files = *files_,
                          .downloads = downloads,
                          .images = *sdl_->images,
                          .renderer = *sdl_->renderer,
                          .audio = *sdl_->audio,
                          .device = *sdl_->device,
                          .random = random,
                          .worker = lane_,
                          .jobs = jobs});
    auto loaded =
        LoadSceneFile(std::string(TRIVIUM_BENCH_ASSETS) + "/scenes/category-list.json", *host_, GameRegistry());
    if (!loaded) {
      error = loaded.ErrorText();
      return;
    }
    scene_ = std::move(loaded.Value());
    scene_->Begin();
    loop_ = std::make_unique<FrameLoop>(*host_, *scene_);

    Step();
    controller = scene_->FindAny<Demo1Controller>();
    if (!setup.openQuestion) return;
    Click("PlayButton");
    // The first category whose bank plays; a bank being edited shows the error panel.
    for (const char* stem : {"General", "Science", "History", "Geography", "Sport"}) {
      Click(std::string("/CategoryCanvas/CategoryGroup/Category") + stem);
      for (int i = 0; i < 120 && controller && controller->GameOver && !scene_->Find("ErrorPanel")->ActiveSelf(); ++i) {
        Step();
      }
      if (controller && !controller->GameOver) break;
      Click("ErrorBackButton");
    }
    for (int i = 0; i < 60 && controller && controller->Answered; ++i) Step();
    for (int i = 0; i < 30; ++i) Step();  // every button in
    if (!controller || controller->GameOver) {
      error = "no category could start a game";
      for (const auto& line : log.Lines()) error += "; " + line.message;
    }
    clock.SetTimeScale(0);
  }

  // The scene goes first, while the services it was loaded with still exist; it is null if the
  // constructor returned early. The error_code overload keeps a failed removal from throwing out
  // of the destructor.
  ~ListGameHost() {
    if (scene_) scene_->DestroyAll();
    scene_.reset();
    scheduler.StopAll();
    tweens.KillAll();
    std::error_code ec;
    std::filesystem::remove_all(cacheDir_, ec);
  }

  // Advances by a fixed frame length rather than measured time, so the machine's speed does not
  // change the game time passed.
  void Step(FrameInput frame = {}) { loop_->Step(GameClock::kFrameSeconds, std::move(frame)); }

  void Click(const std::string& target) {
    Element* e = scene_->Find(target);
    if (!e) {
      error = "no element " + target;
      return;
    }
    const ScreenRect r = e->WorldRect();
    FrameInput press;
    // Down and Up fall in the same frame at the element's centre: x 100 and width 40 press at 120.
    press.pointer.push_back({PointerEvent::Type::Down, r.x + r.w / 2, r.y + r.h / 2});
    press.pointer.push_back({PointerEvent::Type::Up, r.x + r.w / 2, r.y + r.h / 2});
    Step(std::move(press));
    Step();
  }

  Host& GetHost() { return *host_; }
  FrameLoop& Loop() { return *loop_; }
  Scene& GetScene() { return *scene_; }
  SdlBackends& Sdl() { return *sdl_; }

  JobSystem jobs;  // first, so that it ends after every user
  std::string error;
  HostBuilder parts;
  CaptureLog log;
  GameClock& clock = parts.clock;
  Scheduler& scheduler = parts.scheduler;
  Tweener& tweens = parts.tweens;
  Input& input = parts.input;
  MemoryPreferenceStore prefs;
  sim::SimDownloader downloads{clock};
  SeededRandom random{7};
  UnavailableBridge bridge;
  NullAdSdk ads;
  JobLane lane_;  // the game's worker: on threads, or inside the frame
  // Found in scene_ and not owned here, so it must not be used once the scene is destroyed.
  Demo1Controller* controller = nullptr;

 private:
  std::filesystem::path cacheDir_;
  std::unique_ptr<SdlBackends> sdl_;
  std::unique_ptr<DirectoryResources> resources_;
  std::unique_ptr<DiskFileSystem> files_;
  Host* host_ = nullptr;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<FrameLoop> loop_;
};

}  // namespace trivium::bench

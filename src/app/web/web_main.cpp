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
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <set>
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
#include "core/lazy_files.h"
#include "core/log.h"
#include "core/routine.h"
#include "core/scene/element.h"
#include "core/scene/scene.h"
#include "core/scene/scene_file.h"
#include "core/scene/ui.h"
#include "core/services/audio.h"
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
#include "quiz/judgement.h"
#include "quiz/quiz_controller.h"

extern "C" int trivium_fetch_file(const char* url, const char* path);
extern "C" int trivium_page_heard();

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

// A page's sound is heard only after the player's first tap or key: until then the device
// does not count as ready, so what can wait for it (the menu music, fetched when first
// played) waits, and a first visit that is only looked at downloads no music.
class PageAudio final : public Audio {
 public:
  explicit PageAudio(Audio& inner) : inner_(inner) {}
  int CreatePlayer() override { return inner_.CreatePlayer(); }
  void DestroyPlayer(int player) override { inner_.DestroyPlayer(player); }
  void PlayOneShot(int player, const SoundClipPtr& clip, float volume) override {
    inner_.PlayOneShot(player, clip, volume);
  }
  void Stop(int player) override { inner_.Stop(player); }
  bool IsPlaying(int player) const override { return inner_.IsPlaying(player); }
  void SetPaused(bool paused) override { inner_.SetPaused(paused); }
  bool Paused() const override { return inner_.Paused(); }
  void PrepareDevice() override { inner_.PrepareDevice(); }
  bool DeviceReady() const override { return trivium_page_heard() != 0 && inner_.DeviceReady(); }

 private:
  Audio& inner_;
};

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
    AfterFrame();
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
  // After each frame: the page lays a real input over the game's shown text field (a phone
  // opens its keyboard only for one), and mirrors the screen for a screen reader.
  void AfterFrame();
  void FollowTextField();
  TextInput* ShownTextField() const;
  // The current screen for a screen reader: its texts and buttons, the question and the
  // countdown's last five seconds, and each answer's result, handed to the page when they
  // change (web/index.html mirrors them in the page's accessibility tree).
  void MirrorScreen();
  void Describe(const Element& e, nlohmann::json& items);
  void Announce(const Judgement& judgement);

 public:
  // From the page's input: it took the focus, its text changed, its editing ended.
  void TextFieldFocused();
  void TextFieldTyped(const std::string& text);
  void TextFieldDone();
  // A press on a mirrored button: a tap at its middle in the next frame, through the hit
  // test as a finger's, so it does only what a finger could.
  void PressMirrored(int id);

 private:
  std::vector<ComponentRef<TextInput>> textFields_;
  TextInput* toldField_ = nullptr;
  ScreenRect toldRect_;
  std::string toldText_;
  QuizController* controller_ = nullptr;
  std::vector<const Element*> mirroredButtons_;
  std::string mirrored_;
  std::string announcement_;
  int announcements_ = 0;
  int mirrorFrame_ = 0;
  std::vector<PointerEvent> pendingTaps_;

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
  std::unique_ptr<PageAudio> pageAudio_;  // the played page's sound (not a script's)
  int lineNumber_ = 0;
  int runnerState_ = kRunning;
  bool firstFrame_ = false;
  double lastFrameMs_ = 0;
};

// The files the page left out of trivium.data (lazy/files.txt, read by the page before the
// game starts), fetched from lazy/ when the game first reads one.
void UseLazyFiles() {
  std::ifstream list("/lazy-files.txt");
  std::set<std::string> files;
  for (std::string line; std::getline(list, line);) {
    if (!line.empty() && line.find("..") == std::string::npos) files.insert(std::string(kAssets) + "/" + line);
  }
  LazyFiles::Use(std::move(files), [](const std::string& file) {
    const std::string relative = file.substr(std::string(kAssets).size() + 1);
    return trivium_fetch_file(("lazy/" + relative).c_str(), file.c_str()) != 0;
  });
}

bool WebApp::Start() {
  if (RunnerMode()) {
    jsonLog_ = std::make_unique<JsonLinesLog>(out_);
    // As the desktop's headless runner: nobody listens, and the page's audio would cost
    // every frame its mixing.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  stderrLog_.SetLeast(options_.verbose ? LogLevel::Info : LogLevel::Warning);
  // Keys go to the game only from its canvas: the page's own input (the name field) types
  // into itself, not into the game twice.
  setenv("SDL_EMSCRIPTEN_KEYBOARD_ELEMENT", "#canvas", 1);
  UseLazyFiles();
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
  if (RunnerMode()) device_->AnswerAsDesktop();
  services_ = std::make_unique<GameServices>(GameServicesSetup{.assets = kAssets,
                                                               .cacheDir = paths.cacheDir,
                                                               .sharedDir = paths.prefsFile.parent_path() / "Pictures",
                                                               .seed = seed,
                                                               .openViewer = false,
                                                               .simulatedAds = options_.ads == AdNetwork::Simulated},
                                             log, *sdl_.images);
  services_->bridge.SetDelivery(&SharePictureInPage);
  services_->bridge.SetTextDelivery(&ShareTextInPage);
  pageAudio_ = std::make_unique<PageAudio>(*sdl_.audio);
  Host& host = services_->Build({.prefs = *prefs_,
                                 .downloads = *downloads_,
                                 .images = *sdl_.images,
                                 .renderer = *sdl_.renderer,
                                 .audio = RunnerMode() ? static_cast<Audio&>(*sdl_.audio) : *pageAudio_,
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
  scene_->Walk([this](Element& e) {
    if (TextInput* field = e.Get<TextInput>()) textFields_.emplace_back(field);
  });
  controller_ = scene_->FindAny<QuizController>();
  if (controller_) {
    controller_->ListenToJudgements(*controller_, [this](const Judgement& j) {
      if (!j.offer) Announce(j);
    });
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
  for (const PointerEvent& tap : pendingTaps_) input.pointer.push_back(tap);
  pendingTaps_.clear();
  const double now = emscripten_get_now();
  double dt = lastFrameMs_ == 0 ? GameClock::kFrameSeconds : (now - lastFrameMs_) / 1000.0;
  lastFrameMs_ = now;
  loop_->Step(std::clamp(dt, 0.0, kMaxFrameSeconds), std::move(input));
  FirstFrameShown();
  AfterFrame();
}

void WebApp::AfterFrame() {
  FollowTextField();
  MirrorScreen();
}

TextInput* WebApp::ShownTextField() const {
  for (const auto& ref : textFields_) {
    TextInput* field = ref.Get();
    if (field && field->GetElement().ActiveInHierarchy() && !field->GetElement().Offscreen()) return field;
  }
  return nullptr;
}

void WebApp::FollowTextField() {
  TextInput* field = ShownTextField();
  const ScreenRect rect = field ? field->GetElement().WorldRect() : ScreenRect{};
  const std::string text = field ? field->text : std::string();
  if (field == toldField_ && rect.x == toldRect_.x && rect.y == toldRect_.y && rect.w == toldRect_.w &&
      rect.h == toldRect_.h && text == toldText_) {
    return;
  }
  toldField_ = field;
  toldRect_ = rect;
  toldText_ = text;
  ShowTextFieldToPage(field != nullptr, rect.x, rect.y, rect.w, rect.h, text, field ? field->maxLength : 0,
                      field ? field->placeholder : std::string(), field && field->selectOnFocus);
}

void WebApp::TextFieldFocused() {
  if (TextInput* field = ShownTextField()) scene_->SetFocus(field);
}

void WebApp::TextFieldTyped(const std::string& text) {
  TextInput* field = scene_->FocusedInput();
  if (!field) return;
  // The page's input holds the whole text; the field takes it as typed (its length limit,
  // no control characters).
  field->text.clear();
  field->caretBack = 0;
  field->selected = false;
  field->Type(text);
  toldText_ = field->text;
}

void WebApp::TextFieldDone() { scene_->SetFocus(nullptr); }

void WebApp::Describe(const Element& e, nlohmann::json& items) {
  if (!e.ActiveSelf() || e.Offscreen()) return;
  for (const auto& c : e.Components()) {
    if (const auto* group = dynamic_cast<const FadeGroup*>(c.get()); group && group->alpha <= 0.01f) return;
  }
  if (const Button* button = e.Get<Button>(); button && button->interactable && e.scale.x > 0) {
    // A button is named by the texts on it.
    std::string name;
    std::function<void(const Element&)> collect = [&](const Element& part) {
      if (!part.ActiveSelf()) return;
      if (const Label* label = part.Get<Label>(); label && !label->text.empty()) {
        if (!name.empty()) name += " ";
        name += label->text;
      }
      for (std::size_t i = 0; i < part.ChildCount(); ++i) collect(*part.Child(i));
    };
    collect(e);
    if (name.empty()) name = e.Name();
    items.push_back({{"button", name}, {"id", mirroredButtons_.size()}});
    mirroredButtons_.push_back(&e);
    return;
  }
  if (const Label* label = e.Get<Label>(); label && !label->text.empty()) items.push_back({{"text", label->text}});
  for (std::size_t i = 0; i < e.ChildCount(); ++i) Describe(*e.Child(i), items);
}

void WebApp::Announce(const Judgement& judgement) {
  switch (judgement.kind) {
    case JudgementKind::Right:
      announcement_ = "Right! " + std::to_string(static_cast<int>(judgement.points)) + " points.";
      break;
    case JudgementKind::Wrong: announcement_ = "Wrong. The answer was " + judgement.rightAnswer + "."; break;
    case JudgementKind::TimeOut: announcement_ = "Time's up. The answer was " + judgement.rightAnswer + "."; break;
  }
  ++announcements_;
  mirrorFrame_ = 0;  // at once
}

void WebApp::MirrorScreen() {
  // Ten times a second is as often as anyone can listen; an answer's result goes at once.
  if (mirrorFrame_++ % 6 != 0) return;
  mirroredButtons_.clear();
  nlohmann::json items = nlohmann::json::array();
  Describe(scene_->Root(), items);
  std::string question, countdown;
  if (controller_ && controller_->CurrentScreen() == Screen::Question) {
    const Element* shown = controller_->QuestionDisplay;
    const Label* label = shown ? shown->Get<Label>() : nullptr;
    if (label && shown->ActiveInHierarchy()) question = label->text;
    const int left = static_cast<int>(controller_->TimeLeft);
    if (!controller_->Answered && !controller_->Paused && left > 0 && left <= 5) {
      countdown = std::to_string(left) + (left == 1 ? " second left" : " seconds left");
    }
  }
  const nlohmann::json screen{{"items", items},
                              {"question", question},
                              {"countdown", countdown},
                              {"announcement", announcement_},
                              {"announcements", announcements_}};
  std::string text = screen.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (text == mirrored_) return;
  mirrored_ = std::move(text);
  MirrorScreenToPage(mirrored_);
}

void WebApp::PressMirrored(int id) {
  if (id < 0 || static_cast<std::size_t>(id) >= mirroredButtons_.size()) return;
  const ScreenRect r = mirroredButtons_[static_cast<std::size_t>(id)]->WorldRect();
  const float x = r.x + r.w / 2, y = r.y + r.h / 2;
  pendingTaps_.push_back({PointerEvent::Type::Down, x, y});
  pendingTaps_.push_back({PointerEvent::Type::Up, x, y});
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

EMSCRIPTEN_KEEPALIVE void trivium_a11y_press(int id) {
  if (trivium::app) trivium::app->PressMirrored(id);
}
EMSCRIPTEN_KEEPALIVE void trivium_text_focus() {
  if (trivium::app) trivium::app->TextFieldFocused();
}
EMSCRIPTEN_KEEPALIVE void trivium_text_input(const char* text) {
  if (trivium::app) trivium::app->TextFieldTyped(text);
}
EMSCRIPTEN_KEEPALIVE void trivium_text_done() {
  if (trivium::app) trivium::app->TextFieldDone();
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

#include "support/sim/sim_host.h"

#include <stdlib.h>

#include <cmath>
#include <cstdlib>

#include "core/scene/binding_text.h"
#include "core/scene/scene_file.h"
#include "mobile/mobile_services.h"
#include "support/sim/recording_bridge.h"
#include "support/sim/sim_failure.h"

namespace trivium::sim {
namespace {

// mkdtemp writes the unique name over the six X's in place, which is why the pattern is a mutable
// string. If it fails, the failure is reported and a fixed path returned, so that construction can
// go on.
std::filesystem::path MakeTempDir() {
  std::error_code ec;
  std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string pattern = (base / "trivium-sim-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) {
    SimFailure() << "SimHost: cannot create a temporary directory under " << base;
    return base / "trivium-sim";
  }
  return pattern;
}

}  // namespace

// The disk cache is made in the body, once tempDir_ has its path.
SimHost::SimHost()
    : bridge(std::make_unique<RecordingBridge>()), ads(std::make_unique<NullAdSdk>()), tempDir_(MakeTempDir()) {
  files = std::make_unique<DiskFileSystem>(tempDir_ / "cache");
}

SimHost::~SimHost() {
  // The scene goes first, while every service its components may call in OnDestroy lives.
  loop_.reset();
  scene_.reset();
  scheduler.StopAll();
  tweens.KillAll();
  std::error_code ec;
  // The error_code form does not throw on a file system error, which would end the program from
  // inside a destructor.
  std::filesystem::remove_all(tempDir_, ec);
}

// GetHost passes *ads on only once, so a later swap would not reach the host. A refused sdk is
// destroyed on return and the current one stays.
void SimHost::UseAds(std::unique_ptr<AdSdk> sdk) {
  if (parts.Built()) {
    SimFailure() << "SimHost::UseAds after the host was handed out; swap services first";
    return;
  }
  ads = std::move(sdk);
}

void SimHost::UseBridge(std::unique_ptr<AndroidBridge> b) {
  if (parts.Built()) {
    SimFailure() << "SimHost::UseBridge after the host was handed out; swap services first";
    return;
  }
  bridge = std::move(b);
}

// The mobile services go into parts.extras before Build, and later calls return the host already
// built. Loading a scene or the first Step gets here too, so UseAds and UseBridge must come before
// those.
Host& SimHost::GetHost() {
  if (parts.Built()) return parts.Get();
  AddMobileServices(parts.extras, *bridge, *ads);
  return parts.Build({.log = log,
                      .prefs = prefs,
                      .resources = resources,
                      .files = *files,
                      .downloads = *downloaderInUse_,
                      .images = images,
                      .renderer = renderer,
                      .audio = audio,
                      .device = device,
                      .random = random,
                      .worker = *workerInUse_,
                      .jobs = jobs});
}

Scene& SimHost::LoadScene(const std::string& path, const ComponentRegistry& registry) {
  // The loader awakes the new scene, so the old one ends first: the single-instance
  // components of the new scene must not find the old scene's still registered.
  loop_.reset();
  scene_.reset();
  auto loaded = LoadSceneFile(path, GetHost(), registry);
  // The old scene is already gone, so a failed load leaves an empty one in its place and the
  // returned reference stays usable.
  if (!loaded) {
    SimFailure() << "scene did not load: " << loaded.ErrorText();
    return Adopt(std::make_unique<Scene>(GetHost()));
  }
  return Adopt(std::move(loaded).Value());
}

Scene& SimHost::LoadSceneText(const std::string& json, const ComponentRegistry& registry) {
  // The loader awakes the new scene, so the old one ends first: the single-instance
  // components of the new scene must not find the old scene's still registered.
  loop_.reset();
  scene_.reset();
  // The qualifier is needed: inside this member the bare name would find SimHost::LoadSceneText.
  auto loaded = trivium::LoadSceneText(json, "scene text", GetHost(), registry);
  if (!loaded) {
    SimFailure() << "scene did not load: " << loaded.ErrorText();
    return Adopt(std::make_unique<Scene>(GetHost()));
  }
  return Adopt(std::move(loaded).Value());
}

// The loop goes before the scene it was built on, and the new loop is made last, once the scene
// has begun. A scene that has already begun is not begun twice. A scene built for another host is
// reported but still adopted.
Scene& SimHost::Adopt(std::unique_ptr<Scene> scene) {
  if (&scene->GetHost() != &GetHost()) SimFailure() << "SimHost::Adopt: the scene was built for another host";
  loop_.reset();
  scene_.reset();  // the old scene ends before the new one begins
  scene_ = std::move(scene);
  if (!scene_->Begun()) scene_->Begin();
  loop_ = std::make_unique<FrameLoop>(GetHost(), *scene_);
  return *scene_;
}

// Unlike Step, which quietly makes an empty scene, asking for the current one without having
// loaded any is reported as a misuse.
Scene& SimHost::CurrentScene() {
  if (!scene_) {
    SimFailure() << "SimHost: no scene loaded";
    return Adopt(std::make_unique<Scene>(GetHost()));
  }
  return *scene_;
}

void SimHost::Step(int frames) {
  // Routine tests need no scene of their own: an empty one drives the frame.
  if (!scene_) Adopt(std::make_unique<Scene>(GetHost()));
  for (int i = 0; i < frames; ++i) {
    // Input belongs to one frame: with a click pending, Step(3) gives it to the first frame and
    // blank input to the other two. pending_ is reset because a move leaves its contents
    // unspecified.
    FrameInput frameInput = std::move(pending_);
    pending_ = FrameInput{};
    loop_->Step(GameClock::kFrameSeconds, std::move(frameInput));
    worker.Settle();
  }
}

// Rounds up to whole frames: half a frame of seconds runs one. The 1e-6 absorbs division error, so
// a time meant as 3 frames that divides to 3.0000000001 runs 3 and not 4.
void SimHost::StepSeconds(double seconds) {
  if (seconds <= 0) return;
  Step(static_cast<int>(std::ceil(seconds / GameClock::kFrameSeconds - 1e-6)));
}

// The condition is tested before the first frame, so one that already holds costs no frame, and
// then after each. Both ways of returning false also report a failure.
bool SimHost::StepUntil(const std::function<bool()>& cond, double maxSeconds) {
  if (cond()) return true;
  const int limit = static_cast<int>(std::ceil(maxSeconds / GameClock::kFrameSeconds - 1e-6));
  int idleFrames = 0;
  for (int i = 0; i < limit; ++i) {
    Step();
    if (cond()) return true;
    // Tweens count only while scaled time moves; at time scale 0 they cannot advance. Jobs held by
    // the worker do not count, so waiting on one without RunHeld ends as idle.
    const bool canWake =
        scheduler.HasTimedWaits() || (tweens.ActiveCount() > 0 && clock.TimeScale() > 0) || downloads.HasPending();
    // Two quiet frames: a component switched on by the last routine gets its Start first.
    idleFrames = canWake ? 0 : idleFrames + 1;
    if (idleFrames >= 2) {
      SimFailure() << "StepUntil: nothing can ever wake up at frame " << Frame() << " (scaled time " << clock.Time()
                   << ", time scale " << clock.TimeScale()
                   << "): no routine waits for time or a condition, no tween runs, no download is in flight";
      return false;
    }
  }
  SimFailure() << "StepUntil: the condition did not hold within " << maxSeconds << " s (now frame " << Frame() << ")";
  return false;
}

// A target starting with '@' names what a button does, as binding text; anything else is an
// element's name or path. Either way the click becomes pointer input at the centre of the element
// found.
void SimHost::Click(const std::string& target) {
  Scene& scene = CurrentScene();
  Element* element = nullptr;
  std::string error;
  if (!target.empty() && target[0] == '@') {
    auto parsed = ParseBindingText(std::string_view(target).substr(1));
    if (!parsed) {
      error = parsed.ErrorText();
    } else {
      std::optional<OpArg> arg;
      if (parsed->arg) {
        // The operation is looked up without its argument, because its declaration is needed to
        // convert the written argument into the form buttons are compared by.
        const Operation* op = scene.FindOperation(ButtonBinding{parsed->kind, parsed->operation, {}});
        if (op) {
          auto converted = ConvertOpArg(*op, parsed->arg);
          if (converted) arg = std::move(*converted);
          else error = converted.ErrorText();
        }
      }
      const std::string op = parsed->kind.empty() ? parsed->operation : parsed->kind + "." + parsed->operation;
      if (error.empty()) {
        if (Button* button = scene.FindOperationButton(op, arg, &error)) element = &button->GetElement();
      }
    }
  } else {
    element = scene.Find(target);
    if (!element) {
      // Used only to word the error: with two or more matches the name is ambiguous, otherwise it
      // is unknown.
      const auto named = scene.FindAllNamed(target);
      error = named.size() > 1 ? "\"" + target + "\" names " + std::to_string(named.size()) + " elements; give a path"
                               : "no element \"" + target + "\"";
    }
  }
  // A failed click still runs its frame, so frame counts stay the same as for one that lands.
  if (!element) {
    SimFailure() << "Click " << target << ": " << error;
    Step();
    return;
  }
  const ScreenRect r = element->WorldRect();
  // A rect at x 100, y 20, 40 wide and 10 high is pressed at (120, 25), with down and up in the
  // same frame.
  const float x = r.x + r.w / 2, y = r.y + r.h / 2;
  pending_.pointer.push_back({PointerEvent::Type::Down, x, y});
  pending_.pointer.push_back({PointerEvent::Type::Up, x, y});
  Step();
}

// No element is looked up, so a tap on empty space is not reported.
void SimHost::Tap(float x, float y) {
  pending_.pointer.push_back({PointerEvent::Type::Down, x, y});
  pending_.pointer.push_back({PointerEvent::Type::Up, x, y});
  Step();
}

void SimHost::PressKey(Key key) {
  pending_.keysDown.push_back(key);
  Step();
}

void SimHost::TypeText(const std::string& text) {
  pending_.text += text;
  Step();
}

}  // namespace trivium::sim

namespace trivium::sim {

struct SimWorker::Job final : WorkerJob {
  bool Done() const override { return done; }
  // A held job stands for work slower than any frame may wait for: the wait returns.
  void Wait() const override {}
  // A second call does nothing. The work is moved into a local, so whatever it captured is
  // released here and not when the last job handle goes.
  void RunNow() {
    if (done) return;
    auto work = std::move(held);
    held = nullptr;
    if (work) work();
    done = true;
  }
  bool done = false;
  std::function<void()> held;
};

SimWorker::SimWorker(const GameClock& clock) : clock_(clock) {
  // Sets the starting lateness for every SimWorker in the process; a test can still change it.
  // Text that is not a number reads as 0, which means not late.
  if (const char* late = std::getenv("TRIVIUM_SIM_LATE_WORKER")) SetLateFrames(std::atoi(late));
}

SimWorker::~SimWorker() = default;

// The old LateWorker goes before a new one is made on the same single thread. That thread is kept
// when lateness is switched off, ready for the next use.
void SimWorker::SetLateFrames(int frames) {
  late_.reset();
  if (frames <= 0) return;
  if (!lateThreads_) lateThreads_ = std::make_unique<JobSystem>(1);
  late_ = std::make_unique<LateWorker>(*lateThreads_, clock_, frames);
}

int SimWorker::LateFrames() const { return late_ ? late_->LateFrames() : 0; }

void SimWorker::Settle() {
  if (late_) late_->Settle();
}

// Holding wins over lateness. With neither, the work runs inside this call and the job returned is
// already done.
std::shared_ptr<const WorkerJob> SimWorker::Run(std::function<void()> work) {
  ++jobs;
  if (holdJobs) {
    auto job = std::make_shared<Job>();
    job->held = std::move(work);
    held_.push_back(job);
    return job;
  }
  if (late_) return late_->Run(std::move(work));
  auto job = std::make_shared<Job>();
  work();
  job->done = true;
  return job;
}

// The list is taken out before any job runs, so work that queues another held job adds to a fresh
// list, and that job waits for the next RunHeld. Jobs run in the order they were requested.
void SimWorker::RunHeld() {
  auto held = std::move(held_);
  held_.clear();
  for (auto& job : held) job->RunNow();
}

}  // namespace trivium::sim

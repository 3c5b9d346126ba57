#pragma once
// The deterministic host of unit tests: a virtual clock stepped exactly 1/60 s per frame,
// scripted downloads on that clock, files in a temporary directory that is removed
// afterwards, an in-memory preference store, recording audio, device and log.
//
//   SimHost sim;
//   auto scene = sim.LoadScene(TRIVIUM_TEST_ASSETS "/scenes/category-list.json", registry);
//   sim.Step();              // one frame
//   sim.Click("/MenuCanvas/Homepage/PlayButton");   // through the hit test, as a finger
//   sim.StepSeconds(1.5);    // whole frames, rounded up
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/frame_loop.h"
#include "core/host_builder.h"
#include "core/jobs.h"
#include "core/late_worker.h"
#include "core/log.h"
#include "core/routine.h"
#include "core/scene/registry.h"
#include "core/scene/scene.h"
#include "core/services/audio.h"
#include "core/services/device.h"
#include "core/services/download.h"
#include "core/services/files.h"
#include "core/services/host.h"
#include "core/services/image.h"
#include "core/services/input.h"
#include "core/services/prefs.h"
#include "core/services/random.h"
#include "core/services/renderer.h"
#include "core/services/resources.h"
#include "core/services/worker.h"
#include "core/tween.h"
#include "mobile/ad_sdk.h"
#include "mobile/android_bridge.h"
#include "platform/posix/directory_resources.h"
#include "platform/posix/disk_file_system.h"

namespace trivium::sim {

// A scripted response. Time is the unscaled clock: downloads go on while the game is paused.
struct Response {
  double delaySeconds = 0;           // finished this long after the request
  std::optional<std::string> body;   // done with this body
  std::optional<std::string> error;  // or failed with this text
  bool never = false;                // a silent server: never finishes
};

// Network transfers keep the transport time-outs of the real downloader: one whose server
// sends nothing (a silent server, or an answer later than the limit) fails with "timed out"
// when the limit for the caller's stated wait runs out, unless it was discarded first.
class SimDownloader final : public Downloader {
 public:
  explicit SimDownloader(GameClock& clock, DownloadLimits limits = {}) : clock_(clock), limits_(limits) {}
  // Responses for an address are used in order; the last one repeats.
  void Script(const std::string& address, Response response);
  void ScriptBytes(const std::string& address, std::vector<std::uint8_t> bytes, double delaySeconds = 0);
  using Downloader::Get;
  std::shared_ptr<Download> Get(const std::string& address, int waitSeconds) override;
  void Poll() override;
  const std::vector<std::string>& Requests() const { return requests_; }
  // The wait each request stated, in request order.
  const std::vector<int>& Waits() const { return waits_; }
  // Transfers the transport's time-out ended.
  int TransportTimeOutCount() const { return transportTimeOuts_; }
  int RequestCount(const std::string& address) const;
  int DiscardCount() const { return discards_; }
  // True while a transfer that will finish by itself is in flight (not a silent server).
  bool HasPending() const;

 private:
  struct Pending;
  struct Scripted {
    static std::shared_ptr<const std::vector<std::uint8_t>> BytesOf(const Response& r);
    Response response;  // without its body, which is kept as bytes
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
  };
  GameClock& clock_;
  DownloadLimits limits_;
  std::map<std::string, std::vector<Scripted>> scripts_;
  std::map<std::string, std::size_t> used_;
  std::vector<std::string> requests_;
  std::vector<int> waits_;
  std::vector<std::weak_ptr<Pending>> live_;
  int discards_ = 0;
  int transportTimeOuts_ = 0;
};

// Resources: in-memory texts and pictures first, then an optional directory.
class SimResources final : public Resources {
 public:
  SimResources(ImageCodec& images, Log& log) : images_(images), log_(log) {}
  void SetRoot(std::filesystem::path root);
  void AddText(const std::string& path, std::string text);
  void AddPicture(const std::string& path, int width, int height);
  void AddSound(const std::string& path);
  std::optional<std::string> ReadText(const std::string& path) override;
  // An in-memory text is handed over as it is; a file of the directory is read as the real
  // resources read it, by the returned function.
  DeferredTextRead ReadTextLater(const std::string& path) override;
  std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& path) override;
  SpritePtr LoadPicture(const std::string& path) override;
  SoundClipPtr LoadSound(const std::string& path) override;
  std::optional<std::filesystem::path> Locate(const std::string& path) override;

 private:
  ImageCodec& images_;
  Log& log_;
  std::unique_ptr<DirectoryResources> disk_;
  std::map<std::string, std::string> texts_;
  std::map<std::string, SpritePtr> pictures_;
  std::map<std::string, SoundClipPtr> sounds_;
};

// Understands PNG headers (a picture of the IHDR size, pixels left blank) and writes real,
// uncompressed PNG files, so tests need no image library.
class SimImageCodec final : public ImageCodec {
 public:
  Result<Bitmap> Decode(const std::vector<std::uint8_t>& bytes) override;
  Result<std::vector<std::uint8_t>> EncodePng(const Bitmap& bitmap) override;
  std::atomic<int> decodeCount = 0;  // a benchmark may decode on a real worker
};
// A real PNG of the given size in one colour, for scripted picture downloads.
std::vector<std::uint8_t> MakePng(int width, int height, Color color = Color::White());

// Draws picture elements as filled rectangles of their colour (no text), enough to tell a
// marked screenshot from an unmarked one.
class SimRenderer final : public Renderer {
 public:
  void RenderScreen(Scene& scene) override;
  Result<Bitmap> RenderCanvas(Element& canvas, int width, int height) override;
  Result<Bitmap> ReadScreen() override;
  void Present() override { ++presents; }
  int screenRenders = 0;
  int canvasRenders = 0;
  int presents = 0;
  bool failCanvasRenders = false;
  // Called with the scene each time the screen is drawn, for a test that looks at what
  // every frame shows.
  std::function<void(const Scene&)> onScreen;

 private:
  struct Fill {
    ScreenRect rect;
    Color color;
  };
  // The screen is kept as what was drawn and only turned into pixels when read: tests
  // step thousands of frames and look at a few of them.
  std::vector<Fill> screenFills_;
  Color screenClear_;
  bool rendered_ = false;
  bool screenStale_ = true;
  Bitmap screen_;
};

struct PlayedSound {
  int player;
  std::string clip;
  std::uint64_t frame;
};

class SimAudio final : public Audio {
 public:
  explicit SimAudio(GameClock& clock) : clock_(clock) {}
  int CreatePlayer() override { return nextPlayer_++; }
  void DestroyPlayer(int) override {}
  void PlayOneShot(int player, const SoundClipPtr& clip, float volume) override;
  void Stop(int player) override;
  bool IsPlaying(int player) const override;
  void SetPaused(bool paused) override { paused_ = paused; }
  bool Paused() const override { return paused_; }
  bool DeviceReady() const override { return deviceReady; }
  const std::vector<PlayedSound>& Played() const { return played_; }
  int StopCount(int player) const;
  double clipSeconds = 1.0;  // every clip plays this long (unscaled time)
  bool deviceReady = true;   // false: as a device still opening in the background

 private:
  GameClock& clock_;
  int nextPlayer_ = 1;
  bool paused_ = false;
  std::vector<PlayedSound> played_;
  std::map<int, double> playingUntil_;
  std::map<int, int> stops_;
};

class SimDevice final : public Device {
 public:
  void Vibrate() override { ++vibrations; }
  void Quit() override { quit = true; }
  bool QuitRequested() const override { return quit; }
  void OpenLink(const std::string& url) override { links.push_back(url); }
  bool HasKeyboard() const override { return hasKeyboard; }
  bool CanVibrate() const override { return canVibrate; }
  bool CanFillScreen() const override { return canFillScreen; }
  bool FillsScreen() const override { return fillsScreen; }
  void SetFillScreen(bool on) override { fillsScreen = canFillScreen && on; }
  bool hasKeyboard = true;
  bool canVibrate = true;
  bool canFillScreen = true;
  bool fillsScreen = false;
  int vibrations = 0;
  bool quit = false;
  std::vector<std::string> links;
};

// Seeded, but a test may queue the exact values the next draws return.
class SimRandom final : public Random {
 public:
  int Range(int lo, int hi) override;
  // The copy draws what this one will, queued values first, and records its own calls.
  std::unique_ptr<Random> Fork() const override;
  void Queue(std::vector<int> values) { queued_.insert(queued_.end(), values.begin(), values.end()); }
  std::vector<std::pair<int, int>> calls;  // (lo, hi) of every draw

 private:
  SeededRandom seeded_{1};
  std::vector<int> queued_;
};

// Runs each job inside Run(), so a job is done in the frame it was handed over: the
// timing of every routine that waits for one stays exact to the frame. `holdJobs` keeps
// them instead until RunHeld(), for tests of a routine that must wait for a job slower
// than a frame can wait for (a frame's wait for a held job returns, the job not done). With late frames set, jobs run
// on a real thread and each is done that many frames after the frame that handed it over (LateWorker), as a player's
// machine has it; TRIVIUM_SIM_LATE_WORKER=N sets that for every host, and the game's tests run once more so.
class SimWorker final : public Worker {
 public:
  // A host's worker, late when TRIVIUM_SIM_LATE_WORKER says so.
  explicit SimWorker(const GameClock& clock);
  // A worker of its own, without frames: always inline.
  SimWorker() : clock_(ownClock_) {}
  ~SimWorker() override;
  std::shared_ptr<const WorkerJob> Run(std::function<void()> work) override;
  void RunHeld();
  // 0: inline. Set before the first job.
  void SetLateFrames(int frames);
  int LateFrames() const;
  // The host's end of a frame: late jobs due by now are finished.
  void Settle();
  bool holdJobs = false;
  int jobs = 0;

 private:
  struct Job;
  GameClock ownClock_;
  const GameClock& clock_;
  std::unique_ptr<JobSystem> lateThreads_;  // the late worker's one thread
  std::unique_ptr<LateWorker> late_;
  std::vector<std::shared_ptr<Job>> held_;
};

class SimHost {
 public:
  SimHost();
  ~SimHost();
  SimHost(const SimHost&) = delete;
  SimHost& operator=(const SimHost&) = delete;

  // Swap a service before the first call of GetHost() / LoadScene().
  void UseAds(std::unique_ptr<AdSdk> ads);
  void UseBridge(std::unique_ptr<AndroidBridge> bridge);
  // A real worker in place of the inline one (for benchmarks of the frame thread).
  void UseWorker(Worker& real) { workerInUse_ = &real; }
  // Real downloads in place of the scripted ones (for tests against a local server).
  void UseDownloader(Downloader& real) { downloaderInUse_ = &real; }

  Host& GetHost();

  // Builds the scene from a file or text and begins it (Awake, OnEnable); the first
  // Step() then runs the Start of its components. Load errors fail the calling test.
  Scene& LoadScene(const std::string& path, const ComponentRegistry& registry);
  Scene& LoadSceneText(const std::string& json, const ComponentRegistry& registry);
  // Or adopt a scene built in code.
  Scene& Adopt(std::unique_ptr<Scene> scene);
  Scene& CurrentScene();
  // The frame loop of the current scene, for a test that turns one of its options on.
  FrameLoop& Loop() { return *loop_; }

  void Step(int frames = 1);
  void StepSeconds(double seconds);  // unscaled, rounded up to whole frames
  // Steps until cond() or the limit; fails the test loudly when it never happens.
  bool StepUntil(const std::function<bool()>& cond, double maxSeconds = 120);

  // Input of the next frame, then runs that frame.
  void Click(const std::string& target);  // path or unique name; press+release at its centre
  void Tap(float x, float y);
  void PressKey(Key key);
  void TypeText(const std::string& text);
  void Queue(FrameInput next) { pending_ = std::move(next); }

  std::uint64_t Frame() const { return clock.Frame(); }
  const std::filesystem::path& TempDir() const { return tempDir_; }

  // The engine's own parts (the clock, the scheduler, the tweens, the input, the extras),
  // made as every host makes them; first, as the simulated backends run on the clock.
  HostBuilder parts;
  CaptureLog log;
  GameClock& clock = parts.clock;
  Scheduler& scheduler = parts.scheduler;
  Tweener& tweens = parts.tweens;
  Input& input = parts.input;
  MemoryPreferenceStore prefs;
  SimImageCodec images;
  SimResources resources{images, log};
  std::unique_ptr<DiskFileSystem> files;
  SimDownloader downloads{clock};
  SimRenderer renderer;
  SimAudio audio{clock};
  SimDevice device;
  SimRandom random;
  std::unique_ptr<AndroidBridge> bridge;
  std::unique_ptr<AdSdk> ads;
  SimWorker worker{clock};
  // The threads of the screenshot writer and the rest that are not the game's worker: real
  // ones, as on the desktop, since what they do never moves a frame.
  JobSystem jobs;

 private:
  std::filesystem::path tempDir_;
  Worker* workerInUse_ = &worker;
  Downloader* downloaderInUse_ = &downloads;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<FrameLoop> loop_;
  FrameInput pending_;
};

}  // namespace trivium::sim

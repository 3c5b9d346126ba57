// The frames of a click on a category whose bank holds 100,000 questions, from the press
// until the game screen opens, on the shipped category-list scene: the built-in bank, the
// same bank downloaded (it arrives half a second after the press), and a hybrid category
// whose download fails so that its built-in copy is played. Each frame's own time (input,
// routines, tweens, the drawing of the simulation host) is measured on the wall clock. The
// banks are decoded on the desktop's worker thread; the built-in load with the decode
// inside the frame (the simulation host's inline worker) is the yardstick. The built-in
// bank is a file of a copy of the assets, read as the game reads its resources.
// The figures to watch (goal < 16.7 each): *_longest_frame_ms, the longest frame before the
// game opens, *_opening_frame_ms, the frame that opens it, and *_frames_over_budget.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "app/game_registry.h"
#include "quiz/download_mode.h"
#include "platform/posix/thread_worker.h"
#include "support/sim/sim_host.h"
#include "variants/demo1_controller.h"
#include "variants/demo1_xml_downloader.h"

namespace {

using namespace trivium;
using Clock = std::chrono::steady_clock;

std::string Bank(int questions) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<QuestionDatabase>\n";
  for (int q = 0; q < questions; ++q) {
    const std::string n = std::to_string(q);
    xml += "  <Questions>\n    <Question>Which of these is answer " + n + "?</Question>\n    <Answers>\n";
    for (int c = 0; c < 4; ++c) {
      xml += std::string(c == 0 ? "      <Choices correct=\"true\">" : "      <Choices>") + "Choice " +
             std::to_string(c) + " of " + n + "</Choices>\n";
    }
    xml += "    </Answers>\n    <Image></Image>\n  </Questions>\n";
  }
  return xml + "</QuestionDatabase>\n";
}

constexpr double kFrameBudgetMs = 1000.0 / 60;
const std::string kBankAddress = "http://bench.test/general.xml";

// A copy of the shipped assets whose General bank is `bank`; made once per run.
std::filesystem::path AssetsWith(const std::string& bank) {
  static const std::filesystem::path root = [&] {
    const auto dir = std::filesystem::temp_directory_path() / ("trivium-bench-assets-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::copy(TRIVIUM_BENCH_ASSETS, dir, std::filesystem::copy_options::recursive);
    std::ofstream(dir / "banks/general.xml", std::ios::binary) << bank;
    return dir;
  }();
  return root;
}

// The longest frame from the press on General (that frame included) until the frame
// before its game opens, in ms; `opening` is the frame that opens it.
double LongestFrameOfTheLoad(const std::string& bank, DownloadMode source, bool onTheWorker, int& frames,
                             double& opening, int& over) {
  sim::SimHost sim;
  ThreadWorker thread;
  if (onTheWorker) sim.UseWorker(thread);
  sim.resources.SetRoot(AssetsWith(bank));
  sim::Response answer;
  if (source == DownloadMode::Online) {
    answer.body = bank;
    answer.delaySeconds = 0.5;
  } else {
    answer.error = "HTTP 503";  // the hybrid category falls back to its built-in copy
  }
  sim.downloads.Script(kBankAddress, answer);
  Scene& scene = sim.LoadScene(TRIVIUM_BENCH_ASSETS "/scenes/category-list.json", GameRegistry());
  auto* controller = scene.FindAny<Demo1Controller>();
  auto* general = scene.Find("/CategoryCanvas/CategoryGroup/CategoryGeneral")->Get<Demo1XmlDownloader>();
  general->Mode = source;
  general->OnlinePath = kBankAddress;
  general->OfflinePath = "banks/general";
  sim.Step();
  sim.Click("PlayButton");
  sim.Step();  // the category buttons listen once their screen is shown
  // The frame of the press, which starts the load, counts too.
  const auto pressed = Clock::now();
  sim.Click("/CategoryCanvas/CategoryGroup/CategoryGeneral");
  double longest = std::chrono::duration<double, std::milli>(Clock::now() - pressed).count();
  frames = 1;
  over = longest > kFrameBudgetMs ? 1 : 0;
  // Frames are stepped as fast as they run, so a slow decode spans many of them.
  for (; Clock::now() - pressed < std::chrono::seconds(60) && controller->GameOver; ++frames) {
    const auto t0 = Clock::now();
    sim.Step();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    if (controller->GameOver) {
      longest = std::max(longest, ms);
      if (ms > kFrameBudgetMs) ++over;
    } else {
      opening = ms;  // the frame of PrepareNewGame, which shuffles the bank and opens the game
    }
  }
  if (controller->GameOver) {
    for (const auto& line : sim.log.Lines()) std::fprintf(stderr, "%s\n", line.message.substr(0, 200).c_str());
    return -1;
  }
  return longest;
}

void BM_FramesWhileA100000QuestionBankLoads(benchmark::State& state) {
  const std::string bank = Bank(100000);
  struct Run {
    const char* name;
    DownloadMode source;
    bool onTheWorker;
    double longest = 0, opening = 0;
    int frames = 0, over = 0;
  };
  Run runs[] = {{"worker", DownloadMode::Offline, true},
                {"inline", DownloadMode::Offline, false},
                {"downloaded", DownloadMode::Online, true},
                {"hybrid_builtin", DownloadMode::Hybrid, true}};
  for (auto _ : state) {
    for (Run& run : runs) {
      double opening = 0;
      int over = 0;
      const double longest = LongestFrameOfTheLoad(bank, run.source, run.onTheWorker, run.frames, opening, over);
      run.over = std::max(run.over, over);
      if (longest < 0) {
        state.SkipWithError((std::string("the game did not start: ") + run.name).c_str());
        return;
      }
      run.longest = std::max(run.longest, longest);
      run.opening = std::max(run.opening, opening);
    }
  }
  std::filesystem::remove_all(AssetsWith(bank));
  state.counters["bank_MB"] = static_cast<double>(bank.size()) / 1e6;
  for (const Run& run : runs) {
    const std::string name = run.name;
    state.counters[name + "_longest_frame_ms"] = run.longest;  // goal < 16.7 (inline: the yardstick)
    state.counters[name + "_opening_frame_ms"] = run.opening;  // goal < 16.7
    state.counters[name + "_frames_to_game"] = run.frames;
    // Frames of the load over the budget (most in one run): on a busy machine the longest
    // frame can be a descheduling of the process, which this tells apart from the game's work.
    state.counters[name + "_frames_over_budget"] = run.over;
  }
}
BENCHMARK(BM_FramesWhileA100000QuestionBankLoads)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

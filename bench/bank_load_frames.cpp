// The frames of a click on a category whose built-in bank holds 100,000 questions, from
// the press until the game screen opens, on the shipped category-list scene. Each frame's
// own time (input, routines, tweens, the drawing of the simulation host) is measured on
// the wall clock. The bank is decoded on the desktop's worker thread; the same run with
// the decode inside the frame (the simulation host's inline worker) is the yardstick.
// The figure to watch: worker_longest_frame_ms (goal < 16.7), against inline_longest_frame_ms;
// the frame that opens the game (PrepareNewGame shuffling 100,000 questions) is reported
// apart, as opening_frame_ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "app/game_registry.h"
#include "platform/posix/thread_worker.h"
#include "support/sim/sim_host.h"
#include "variants/demo1_controller.h"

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

// The longest frame from the press on General (that frame included) until the frame
// before its game opens, in ms; `opening` is the frame that opens it.
double LongestFrameOfTheLoad(const std::string& bank, bool onTheWorker, int& frames, double& opening) {
  sim::SimHost sim;
  ThreadWorker thread;
  if (onTheWorker) sim.UseWorker(thread);
  sim.resources.SetRoot(TRIVIUM_BENCH_ASSETS);
  sim.resources.AddText("banks/general", bank);
  Scene& scene = sim.LoadScene(TRIVIUM_BENCH_ASSETS "/scenes/category-list.json", GameRegistry());
  auto* controller = scene.FindAny<Demo1Controller>();
  sim.Step();
  sim.Click("PlayButton");
  sim.Step();  // the category buttons listen once their screen is shown
  // The frame of the press, which starts the load, counts too.
  const auto pressed = Clock::now();
  sim.Click("/CategoryCanvas/CategoryGroup/CategoryGeneral");
  double longest = std::chrono::duration<double, std::milli>(Clock::now() - pressed).count();
  frames = 1;
  // Frames are stepped as fast as they run, so a slow decode spans many of them.
  for (; Clock::now() - pressed < std::chrono::seconds(60) && controller->GameOver; ++frames) {
    const auto t0 = Clock::now();
    sim.Step();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    if (controller->GameOver) {
      longest = std::max(longest, ms);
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
  double worker = 0, inline_ = 0, workerOpening = 0, inlineOpening = 0;
  int workerFrames = 0, inlineFrames = 0;
  for (auto _ : state) {
    double wo = 0, io = 0;
    const double w = LongestFrameOfTheLoad(bank, true, workerFrames, wo);
    const double i = LongestFrameOfTheLoad(bank, false, inlineFrames, io);
    workerOpening = std::max(workerOpening, wo);
    inlineOpening = std::max(inlineOpening, io);
    worker = std::max(worker, w);
    inline_ = std::max(inline_, i);
    if (w < 0 || i < 0) {
      state.SkipWithError("the game did not start");
      break;
    }
  }
  state.counters["bank_MB"] = static_cast<double>(bank.size()) / 1e6;
  state.counters["worker_longest_frame_ms"] = worker;  // goal < 16.7
  state.counters["inline_longest_frame_ms"] = inline_;
  state.counters["worker_opening_frame_ms"] = workerOpening;  // not yet under 16.7: the shuffle
  state.counters["inline_opening_frame_ms"] = inlineOpening;
  state.counters["worker_frames_to_game"] = workerFrames;
  state.counters["inline_frames_to_game"] = inlineFrames;
}
BENCHMARK(BM_FramesWhileA100000QuestionBankLoads)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// The frames of a click on a category whose bank holds 100,000 questions, from the press
// until the game screen opens, on the shipped category-list scene: the built-in bank, the
// same bank downloaded (it arrives half a second after the press), and a hybrid category
// whose download fails so that its built-in copy is played. The frames are the real ones: the
// game's frame loop on the desktop's backends (headless SDL, the software renderer drawing
// every frame), each timed by the game's own frame timer from its first step to its last. The
// banks are decoded on the desktop's worker thread; the built-in load with the decode
// inside the frame (the scripted runner's worker) is the yardstick. The built-in
// bank is a file of a copy of the assets, read as the game reads its resources. `restart`
// is the game's Restart on the pause panel once the built-in game is open, which deals the
// bank again (restart_inline: with the swaps in the frame, the yardstick).
// The figures to watch (goal < 16.7 each): *_longest_frame_ms, the longest frame before the
// game opens, *_opening_frame_ms, the frame that opens it, and *_frames_over_budget.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/game_registry.h"
#include "core/frame_loop.h"
#include "core/frame_timer.h"
#include "core/jobs.h"
#include "list_game_host.h"
#include "quiz/download_mode.h"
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

// The frames from a press (its frame included) until the game opens: the longest before,
// the opening one and how many went over the budget, each timed by the frame timer of the
// real frame loop (input, routines, tweens, the software renderer's drawing, the present).
struct PressFrames {
  double longest = 0, opening = 0;
  int frames = 0, over = 0;
};

bool TimeUntilTheGameOpens(bench::ListGameHost& game, const std::string& button, PressFrames& out) {
  FrameTimer timer;
  game.Loop().timer = &timer;
  const Demo1Controller& controller = *game.controller;
  double last = 0;
  timer.onFrame = [&last](const FrameTimer::Timed& t) { last = t.ms; };
  timer.Start("load");
  const auto pressed = Clock::now();
  auto count = [&](bool opened) {
    ++out.frames;
    if (opened) {
      out.opening = last;  // the frame of PrepareNewGame, which opens the game
      return;
    }
    out.longest = std::max(out.longest, last);
    if (last > kFrameBudgetMs) ++out.over;
  };
  Element* target = game.GetScene().Find(button);
  if (!target) return false;
  const ScreenRect r = target->WorldRect();
  FrameInput press;
  press.pointer.push_back({PointerEvent::Type::Down, r.x + r.w / 2, r.y + r.h / 2});
  press.pointer.push_back({PointerEvent::Type::Up, r.x + r.w / 2, r.y + r.h / 2});
  game.Step(std::move(press));
  count(!controller.GameOver);
  // Frames are stepped as fast as they run, so a slow decode spans many of them.
  while (Clock::now() - pressed < std::chrono::seconds(60) && controller.GameOver) {
    game.Step();
    count(!controller.GameOver);
  }
  game.Loop().timer = nullptr;
  if (controller.GameOver) {
    for (const auto& line : game.log.Lines()) std::fprintf(stderr, "%s\n", line.message.substr(0, 200).c_str());
    return false;
  }
  return true;
}

// The press on General until its game opens; with `restart`, then the game's Restart on the
// pause panel until the new game opens (what is measured then).
bool FramesOfTheLoad(const std::string& bank, DownloadMode source, bool onTheWorker, bool restart, PressFrames& out) {
  bench::ListGameHost game(
      bench::ListGameSetup{.assets = AssetsWith(bank), .threadedWorker = onTheWorker, .openQuestion = false});
  if (!game.error.empty() || !game.controller) return false;
  sim::Response answer;
  if (source == DownloadMode::Online) {
    answer.body = bank;
    answer.delaySeconds = 0.5;
  } else {
    answer.error = "HTTP 503";  // the hybrid category falls back to its built-in copy
  }
  game.downloads.Script(kBankAddress, answer);
  auto* general = game.GetScene().Find("/CategoryCanvas/CategoryGroup/CategoryGeneral")->Get<Demo1XmlDownloader>();
  general->Mode = source;
  general->OnlinePath = kBankAddress;
  general->OfflinePath = "banks/general";
  game.Click("PlayButton");  // and a frame after it: the category buttons listen once shown
  if (!TimeUntilTheGameOpens(game, "/CategoryCanvas/CategoryGroup/CategoryGeneral", out)) return false;
  if (!restart) return true;
  for (int i = 0; i < 120; ++i) game.Step();  // the first question open
  game.Click("PauseButton");
  out = {};
  return TimeUntilTheGameOpens(game, "PauseRestartButton", out);
}

void BM_FramesWhileA100000QuestionBankLoads(benchmark::State& state) {
  const std::string bank = Bank(100000);
  struct Run {
    const char* name;
    DownloadMode source;
    bool onTheWorker;
    bool restart = false;
    double longest = 0, opening = 0;
    int frames = 0, over = 0;
  };
  Run runs[] = {{"worker", DownloadMode::Offline, true},        {"inline", DownloadMode::Offline, false},
                {"downloaded", DownloadMode::Online, true},     {"hybrid_builtin", DownloadMode::Hybrid, true},
                {"restart", DownloadMode::Offline, true, true}, {"restart_inline", DownloadMode::Offline, false, true}};
  for (auto _ : state) {
    for (Run& run : runs) {
      PressFrames frames;
      if (!FramesOfTheLoad(bank, run.source, run.onTheWorker, run.restart, frames)) {
        state.SkipWithError((std::string("the game did not start: ") + run.name).c_str());
        return;
      }
      run.frames = frames.frames;
      run.over = std::max(run.over, frames.over);
      run.longest = std::max(run.longest, frames.longest);
      run.opening = std::max(run.opening, frames.opening);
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

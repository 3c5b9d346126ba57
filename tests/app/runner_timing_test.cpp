// The runner's `timing`: frames timed by the frame loop itself, in labelled sections, each
// with the screen copy made beside every frame, on the simulation host's real frame loop.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_registry.h"
#include "app/runner.h"
#include "core/frame_timer.h"
#include "support/sim/sim_host.h"

namespace trivium {
namespace {

using nlohmann::json;

// Runs scripts through ScriptRunner inside the test process, on a simulated host, and reads back
// the JSON lines printed. A command that needs frames reaches RunFrame, which queues the input and
// steps the host; the host's loop and the runner's timing commands share one FrameTimer, so the
// frames measured are those the script asked for. Timed wires these together, and its host, scene
// and timer last from one Run to the next.
class TimedSimDriver final : public RunnerDriver {
 public:
  TimedSimDriver(sim::SimHost& sim, FrameTimer* timer) : sim_(sim), timer_(timer) {}
  Host& GetHost() override { return sim_.GetHost(); }
  Scene& GetScene() override { return sim_.CurrentScene(); }
  void RunFrame(FrameInput input) override {
    // Queued before the step so that this very frame can take the input; the other way round it
    // would wait for the next one.
    sim_.Queue(std::move(input));
    sim_.Step();
  }
  // Null tells the runner that frames are not timed, and timing commands then end in an error.
  FrameTimer* Timer() override { return timer_; }

 private:
  sim::SimHost& sim_;
  FrameTimer* timer_;
};

struct Timed {
  // Without withTimer only the runner is denied the timer; the loop is given it in both cases.
  explicit Timed(bool withTimer) : driver(sim, withTimer ? &timer : nullptr) {
    sim.resources.SetRoot(TRIVIUM_TEST_ASSETS);
    sim.LoadScene(TRIVIUM_TEST_ASSETS "/scenes/demo.json", GameRegistry());
    sim.Loop().timer = &timer;
  }
  int Run(const std::string& script) {
    // Emptied first, so Lines returns the output of the latest Run alone.
    out.str("");
    std::istringstream in(script);
    return runner.Run(in, true);
  }
  std::vector<json> Lines() const {
    std::vector<json> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
  }
  // The order of these members matters: driver is built from sim and timer, and runner from driver
  // and out, so each must be declared after what it refers to.
  sim::SimHost sim;
  FrameTimer timer;
  TimedSimDriver driver;
  std::ostringstream out;
  ScriptRunner runner{driver, out};
};

TEST(RunnerTiming, sectionsCountTheirOwnFramesAndALabelStartedAgainAddsToItsSection) {
  Timed t(true);
  // Of 17 frames 10 are timed: home gets 3 and later 2, panel gets 1 for the click and 4 more. The
  // 2 before the first start and the 5 after the stop belong to no section.
  ASSERT_EQ(t.Run("frames 2\n"  // untimed
                  "timing start home\nframes 3\n"
                  "timing start panel\nclick @FadePanel\nframes 4\n"
                  "timing start home\nframes 2\n"
                  "timing stop\nframes 5\n"
                  "timing report\n"),
            0)
      << t.out.str();
  const auto lines = t.Lines();
  ASSERT_EQ(lines.size(), 1u) << t.out.str();
  const json& sections = lines[0]["timing"];
  ASSERT_EQ(sections.size(), 2u);
  EXPECT_EQ(sections[0]["screen"], "home");
  EXPECT_EQ(sections[0]["frames"], 5);
  EXPECT_EQ(sections[1]["screen"], "panel");
  EXPECT_EQ(sections[1]["frames"], 5) << "the click's frame and four more";
  for (const json& s : sections) {
    EXPECT_GT(s["memcpyMs"].get<double>(), 0) << s;
    EXPECT_GE(s["worstMs"].get<double>(), s["meanMs"].get<double>()) << s;
    EXPECT_GT(s["ratio"].get<double>(), 0) << s;
    // The two untimed frames took numbers 1 and 2, so no timed frame can be lower than 3.
    EXPECT_GE(s["worstFrame"].get<int>(), 3) << "the clock's number of a timed frame";
    EXPECT_TRUE(s.contains("overBudget"));
  }
}

TEST(RunnerTiming, everyTimedFrameIsToldWithItsLabel) {
  Timed t(true);
  std::vector<std::string> told;
  t.timer.onFrame = [&](const FrameTimer::Timed& f) {
    EXPECT_GT(f.copyMs, 0);
    // The label is copied during the call, so the list does not depend on how long the timer keeps
    // the string.
    told.push_back(*f.label);
  };
  // Starting b ends a without a stop between them, and the three frames after the stop are not
  // told.
  ASSERT_EQ(t.Run("timing start a\nframes 2\ntiming start b\nframes 1\ntiming stop\nframes 3\n"), 0) << t.out.str();
  EXPECT_EQ(told, (std::vector<std::string>{"a", "a", "b"}));
}

TEST(RunnerMemory, printsTheResidentMemoryAndTheRenderersCounts) {
  Timed t(false);
  ASSERT_EQ(t.Run("frames 3\nmemory\n"), 0) << t.out.str();
  const auto lines = t.Lines();
  ASSERT_EQ(lines.size(), 1u) << t.out.str();
  const json& memory = lines[0]["memory"];
  EXPECT_GT(memory["residentKiB"].get<long long>(), 1024) << "a process this size holds more than a MiB";
  EXPECT_EQ(memory["frame"], 3);
  for (const char* key : {"texts", "textBytes", "pictures", "pictureBytes", "screenBytes"}) {
    EXPECT_TRUE(memory["renderer"].contains(key)) << key;
  }
  EXPECT_EQ(t.Run("memory now\n"), 1);
}

TEST(RunnerTiming, badUseIsAnErrorThatNamesTheLine) {
  for (const char* line : {"timing", "timing start", "timing start a b", "timing stop now", "timing begin x"}) {
    Timed t(true);
    EXPECT_EQ(t.Run(line), 1) << line;
    EXPECT_NE(t.out.str().find("line 1: timing"), std::string::npos) << t.out.str();
  }
  // The command itself is well formed here; only the missing timer makes it fail.
  Timed untimed(false);
  EXPECT_EQ(untimed.Run("timing start a\n"), 1);
  EXPECT_NE(untimed.out.str().find("not timed"), std::string::npos) << untimed.out.str();
}

}  // namespace
}  // namespace trivium

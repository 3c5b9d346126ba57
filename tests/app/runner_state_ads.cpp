// The runner's `state` carries the ad manager beside the controller, so a QA script can
// follow the pacing: the controller's AdCount and the manager's interstitial and banner.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/built_game.h"

namespace trivium {
namespace {

using nlohmann::json;

class RunnerState : public BuiltGame {
 protected:
  RunnerState() : BuiltGame("state-ads") {}

  // Runs the script with the extra options; the lines of its output, parsed.
  std::vector<json> Run(const std::string& script, const std::string& options) {
    std::ofstream(dir / "script.trv") << script;
    const std::string command = "'" + program.string() + "' --headless --seed 1 --data-dir '" +
                                (dir / "data").string() + "' --variant list " + options + " --script '" +
                                (dir / "script.trv").string() + "' 2>/dev/null";
    FILE* out = ::popen(command.c_str(), "r");
    EXPECT_NE(out, nullptr);
    if (!out) return {};
    std::string text;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, out)) text.append(buffer, n);
    const int status = ::pclose(out);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
    std::vector<json> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
      lines.push_back(json::parse(text.substr(start, end - start)));
    }
    return lines;
  }
  static std::vector<json> States(const std::vector<json>& lines) {
    std::vector<json> states;
    for (const json& line : lines) {
      if (line.contains("timeScale")) states.push_back(line);
    }
    return states;
  }
};

TEST_F(RunnerState, showsTheAdManagerWithItsBannerAndTheControllersPacingCounter) {
  // The simulated network fills the sample banner about a second after start-up.
  const std::vector<json> states = States(Run("frames 2\nstate\nwait 2\nstate\nquit\n", "--ads simulated"));
  ASSERT_EQ(states.size(), 2u);
  for (const json& state : states) {
    ASSERT_TRUE(state.contains("AdmobManager")) << state.dump();
    EXPECT_EQ(state["AdCount"], 2);
    EXPECT_EQ(state["AdmobManager"]["LastBannerID"], "ca-app-pub-3940256099942544/6300978111");
    EXPECT_EQ(state["AdmobManager"]["interstitial"], "none");
  }
  EXPECT_EQ(states[0]["AdmobManager"]["bannerAd"], "loading");
  EXPECT_EQ(states[1]["AdmobManager"]["bannerAd"], "on screen");
}

TEST_F(RunnerState, aPlayersGameHasNoAdvertNetworkTheBannerFailsOnceAndNothingIsDrawn) {
  // The shipped game as a player starts it: no --ads. The banner's request is answered with
  // no fill a frame later, logged once, and never made again.
  const std::vector<json> lines = Run("frames 2\nstate\nwait 5\nstate\ndump\nquit\n", "");
  const std::vector<json> states = States(lines);
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[0]["AdmobManager"]["bannerAd"], "destroyed");
  EXPECT_EQ(states[1]["AdmobManager"]["bannerAd"], "destroyed");
  EXPECT_EQ(states[1]["AdmobManager"]["interstitial"], "none");
  int failures = 0;
  for (const json& line : lines) {
    if (line.contains("message") &&
        line["message"].get<std::string>().rfind("HandleBannerFailedToLoad event received with message: ", 0) == 0)
      ++failures;
  }
  EXPECT_EQ(failures, 1);
  bool overlay = false;
  for (const json& line : lines) {
    if (line.contains("children")) overlay = line.dump().find("\"AdOverlay\"") != std::string::npos;
  }
  EXPECT_FALSE(overlay) << "nothing of an advert is added to the scene";
}

}  // namespace
}  // namespace trivium

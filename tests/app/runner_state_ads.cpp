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
};

TEST_F(RunnerState, showsTheAdManagerWithItsBannerAndTheControllersPacingCounter) {
  // The simulated network fills the sample banner about a second after start-up.
  std::ofstream(dir / "script.trv") << "frames 2\nstate\nwait 2\nstate\nquit\n";
  const std::string command = "'" + program.string() + "' --headless --seed 1 --data-dir '" + (dir / "data").string() +
                              "' --variant list --script '" + (dir / "script.trv").string() + "' 2>/dev/null";
  FILE* out = ::popen(command.c_str(), "r");
  ASSERT_NE(out, nullptr);
  std::string text;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, out)) text.append(buffer, n);
  const int status = ::pclose(out);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;

  std::vector<json> states;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    json line = json::parse(text.substr(start, end - start));
    if (line.contains("timeScale")) states.push_back(line);
  }
  ASSERT_EQ(states.size(), 2u) << text;
  for (const json& state : states) {
    ASSERT_TRUE(state.contains("AdmobManager")) << state.dump();
    EXPECT_EQ(state["AdCount"], 2);
    EXPECT_EQ(state["AdmobManager"]["LastBannerID"], "ca-app-pub-3940256099942544/6300978111");
    EXPECT_EQ(state["AdmobManager"]["interstitial"], "none");
  }
  EXPECT_EQ(states[0]["AdmobManager"]["bannerAd"], "loading");
  EXPECT_EQ(states[1]["AdmobManager"]["bannerAd"], "on screen");
}

}  // namespace
}  // namespace trivium

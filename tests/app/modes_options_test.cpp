// The command line of the modes: --daily takes a calendar day, --challenge a code (read by
// the game, which says what is wrong with a bad one), --challenger a name.
#include <gtest/gtest.h>

#include "app/options.h"

namespace trivium {
namespace {

TEST(ModesCommandLine, theDailyDateAndTheChallengeAreReadAndABadOneIsRefusedClearly) {
  auto daily = ParseOptions({"--daily", "2027-01-04"});
  ASSERT_TRUE(daily.Ok());
  EXPECT_EQ(daily->daily, "2027-01-04");
  auto challenge = ParseOptions({"--challenge=K3M9Q-7TX2A", "--challenger", "Ada"});
  ASSERT_TRUE(challenge.Ok());
  EXPECT_EQ(challenge->challenge, "K3M9Q-7TX2A");
  EXPECT_EQ(challenge->challenger, "Ada");
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  for (const Case& c : {Case{{"--daily"}, "--daily needs a date as YYYY-MM-DD"},
                        Case{{"--daily", "2027-02-30"}, "--daily needs a date as YYYY-MM-DD"},
                        Case{{"--daily", "tomorrow"}, "--daily needs a date as YYYY-MM-DD"},
                        Case{{"--challenge", ""}, "--challenge needs a challenge code"},
                        Case{{"--daily", "2027-01-04", "--challenge", "K3M9Q-7TX2A"},
                             "give either --daily or --challenge, not both"}}) {
    auto parsed = ParseOptions(c.args);
    ASSERT_FALSE(parsed.Ok()) << c.says;
    EXPECT_NE(parsed.ErrorText().find(c.says), std::string::npos) << parsed.ErrorText();
  }
}

}  // namespace
}  // namespace trivium

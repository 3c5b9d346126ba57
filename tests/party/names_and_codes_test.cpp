/*
 * Checks the two texts that players type for a party: names, which are cleaned, shortened and made
 * unique, and room codes, which are generated and then read back forgivingly.
 */
#include <gtest/gtest.h>

#include "party/player_name.h"
#include "party/room_code.h"

namespace trivium::party {
namespace {

TEST(PartyNames, CleaningDropsHiddenAndDirectionCharactersAndKeepsTwentyCharacters) {
  const struct {
    std::string typed;
    std::optional<std::string> shown;
  } cases[] = {
      {"Ann", "Ann"},
      {"  Ann   Lee  ", "Ann Lee"},
      {"Ann\tLee\n", "AnnLee"},
      {"\u202Enimda\u202C", "nimda"},      // a right-to-left override cannot flip the table
      {"a\u2066b\u2069c\u200Fd", "abcd"},  // isolates and marks
      {"Zoë 🦊", "Zoë 🦊"},
      {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst"},
      {"ééééééééééééééééééééééé", "éééééééééééééééééééé"},
      {"", std::nullopt},
      {"\u200B\u200B", std::nullopt},
      {"bad \xC3\x28 utf8", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(CleanPlayerName(c.typed), c.shown) << c.typed;
}

TEST(PartyNames, UniqueNamesStayWithinTheLimit) {
  const std::set<std::string> taken = {NameKey("abcdefghijklmnopqrst"), NameKey("abcdefghijklmnopqr 2")};
  // The name already fills all twenty characters, so its last two give way to a space and a digit;
  // 2 is taken, which leaves 3.
  EXPECT_EQ(UniqueName("abcdefghijklmnopqrst", taken), "abcdefghijklmnopqr 3");
}

TEST(PartyCodes, CodesAreSixCharactersWithoutLookAlikesAndTypingIsForgiving) {
  int n = 0;
  // A counter replaces chance, so the code is the same on every run.
  const std::string code = MakeRoomCode([&](int size) { return (n++ * 7) % size; });
  EXPECT_EQ(code.size(), 6u);
  for (char c : std::string("0O1IL2Z5S8B")) EXPECT_EQ(kRoomCodeAlphabet.find(c), std::string_view::npos) << c;
  EXPECT_EQ(NormalizeRoomCode("acd-efg"), "ACDEFG");
  EXPECT_EQ(NormalizeRoomCode(" ACD EFG "), "ACDEFG");
  // Five or seven characters, or a 0 outside the alphabet, are refused rather than repaired.
  EXPECT_EQ(NormalizeRoomCode("ACDEF"), "");
  EXPECT_EQ(NormalizeRoomCode("ACDEFGH"), "");
  EXPECT_EQ(NormalizeRoomCode("ACDEF0"), "");
  EXPECT_EQ(NormalizeRoomCode("../etc"), "");
}

}  // namespace
}  // namespace trivium::party

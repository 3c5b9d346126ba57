// Parties dealt from the shipped scene and banks.
#include "party/party_deck.h"

#include <gtest/gtest.h>

#include "party_assets.h"

#include <fstream>
#include <set>
#include <sstream>

#include "core/log.h"
#include "questions/playable_bank.h"

namespace trivium::party {
namespace {

// Deals parties from the shipped category scene and question banks and checks the result: a seed
// repeats its deal, each right choice agrees with its bank, and a category whose bank cannot be
// read is passed over. The categories come from the scene's JSON, DealParty draws on them through
// ReadAsset, and a CaptureLog keeps what was logged on the way.
std::vector<PartyCategory> ShippedCategories() {
  return CategoriesOfScene(ReadAsset("scenes/category-list.json").value_or(""));
}

TEST(PartyDeck, TheShippedSceneNamesItsBuiltInCategories) {
  const auto categories = ShippedCategories();
  ASSERT_GE(categories.size(), 6u);
  EXPECT_EQ(categories.front().name, "General Knowledge");
  EXPECT_EQ(categories.front().bank, "banks/general");
}

TEST(PartyDeck, ASeedDealsTheSameMixAndEachAnswerStaysRight) {
  CaptureLog log;
  const auto categories = ShippedCategories();
  const auto a = DealParty(categories, 12, 42, ReadAsset, log);
  const auto b = DealParty(categories, 12, 42, ReadAsset, log);
  const auto c = DealParty(categories, 12, 43, ReadAsset, log);
  ASSERT_EQ(a.size(), 12u);
  std::set<std::string> names;
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].text, b[i].text);
    EXPECT_EQ(a[i].choices, b[i].choices);
    names.insert(a[i].category);
  }
  EXPECT_GE(names.size(), 6u) << "a mix draws across the categories";
  bool differs = false;
  // One differing place is enough, since two seeds may still put the same question at the same
  // position.
  for (std::size_t i = 0; i < a.size(); ++i) differs |= a[i].text != c[i].text;
  EXPECT_TRUE(differs);
  // Every dealt right answer is the one its bank marks right.
  for (const auto& q : a) {
    const auto& category =
        *std::find_if(categories.begin(), categories.end(), [&](auto& k) { return k.name == q.category; });
    const auto bank = ReadPlayableBank(*ReadAsset(category.bank + ".xml"), category.bank, log);
    ASSERT_TRUE(bank);
    // The dealt choices need not stand in the bank's order, so the index cannot be compared
    // directly. The question is found again by its text, and the two right answers are then
    // compared as text.
    const auto source =
        std::find_if(bank->Quizes.begin(), bank->Quizes.end(), [&](auto& v) { return v.Question == q.text; });
    ASSERT_NE(source, bank->Quizes.end());
    const auto right = std::find_if(source->Answer.begin(), source->Answer.end(), [](auto& x) { return x.Correct; });
    EXPECT_EQ(q.choices[static_cast<std::size_t>(q.correct)], right->Choices.value_or(""));
  }
}

TEST(PartyDeck, AMissingBankIsLeftOutWithALogLine) {
  CaptureLog log;
  // The missing bank takes nothing off the count: all five questions must come from Sport.
  const auto dealt = DealParty({{"Nowhere", "banks/none"}, {"Sport", "banks/sport"}}, 5, 1, ReadAsset, log);
  ASSERT_EQ(dealt.size(), 5u);
  for (const auto& q : dealt) EXPECT_EQ(q.category, "Sport");
  ASSERT_FALSE(log.Lines().empty());
  EXPECT_NE(log.Lines().front().message.find("Nowhere"), std::string::npos);
}

}  // namespace
}  // namespace trivium::party

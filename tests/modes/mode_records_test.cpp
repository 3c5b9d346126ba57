// What the modes keep between runs: the practice deck, the daily results and the record,
// in their own kill-safe file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/log.h"
#include "core/services/prefs.h"
#include "modes/mode_records.h"
#include "platform/posix/file_preference_store.h"

namespace trivium {
namespace {

namespace fs = std::filesystem;

// The number makes the texts distinct and also decides the picture: Card("Flags", 3) carries
// "flags/fr" because 3 % 3 is 0, while Card("Science", 1) has none, so one deck covers cards with
// and without a picture.
PracticeCard Card(const std::string& category, int n) {
  return PracticeCard{category,
                      "Question " + std::to_string(n),
                      "Right " + std::to_string(n),
                      {"Wrong a", "Wrong b", "Wrong c"},
                      n % 3 == 0 ? "flags/fr" : "",
                      0};
}

// Counts lines, not occurrences: a message holding the part twice still adds one.
int LinesSaying(const CaptureLog& log, const std::string& part) {
  int n = 0;
  for (const auto& line : log.Lines()) n += line.message.find(part) != std::string::npos ? 1 : 0;
  return n;
}

class ModesFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep runs side by side out of each other's files; the
    // removal below clears what an earlier run with the same id may have left.
    dir_ = fs::temp_directory_path() / ("trivium-modes-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path File() const { return dir_ / "modes.json"; }
  fs::path dir_;
  CaptureLog log_;
};

TEST_F(ModesFile, TheDeckHoldsExactlyTheMissedQuestionsAfterARestartWithoutAnOrderlyEnd) {
  {
    // The inner scope destroys this store before the second one opens the same file, so the checks
    // below can only see what had reached the disk.
    FilePreferenceStore store(File(), log_);
    ModeRecords records(store, log_);
    records.AddMistake(Card("Science", 1));
    records.AddMistake(Card("Flags", 3));
    records.AddMistake(Card("Science", 1));  // missed again: one card, now the newest
    records.AddMistake(Card("History", 4));
    // No Save or Flush here, and the store is simply dropped: each change went out by itself.
  }
  FilePreferenceStore store(File(), log_);
  ModeRecords records(store, log_);
  ASSERT_EQ(records.Deck().size(), 3u);
  // Four additions leave three cards, oldest first. Adding Science 1 again moved it behind Flags 3
  // instead of making a second card.
  EXPECT_EQ(records.Deck()[0], Card("Flags", 3));
  EXPECT_EQ(records.Deck()[1], Card("Science", 1));
  EXPECT_EQ(records.Deck()[2], Card("History", 4));
  EXPECT_EQ(LinesSaying(log_, "could not be read"), 0);
}

TEST_F(ModesFile, ACardLeavesTheDeckAfterTwoRightAnswersAndAMissStartsItsCountAgain) {
  MemoryPreferenceStore store;
  ModeRecords records(store, log_);
  records.AddMistake(Card("Science", 1));
  records.AddMistake(Card("Science", 2));
  // The count for Question 1 goes 1, back to 0 on the miss, then 1 and 2; true comes back only on
  // the answer that removes the card.
  EXPECT_FALSE(records.PracticedRight("Science", "Question 1"));
  records.PracticedWrong("Science", "Question 1");
  EXPECT_FALSE(records.PracticedRight("Science", "Question 1")) << "the miss took the first right answer back";
  EXPECT_TRUE(records.PracticedRight("Science", "Question 1"));
  ASSERT_EQ(records.Deck().size(), 1u);
  EXPECT_EQ(records.Deck()[0].question, "Question 2");
  EXPECT_FALSE(records.PracticedRight("Science", "Question 7")) << "a question not in the deck";
  records.PracticedRight("Science", "Question 2");
  EXPECT_TRUE(records.PracticedRight("Science", "Question 2"));
  EXPECT_TRUE(records.Deck().empty());
  // A second ModeRecords on the same store sees only what was written, so the removals must have
  // been stored and not just made in memory.
  ModeRecords reread(store, log_);
  EXPECT_TRUE(reread.Deck().empty());
}

TEST_F(ModesFile, TheDeckKeepsTheNewestFiveHundredCards) {
  MemoryPreferenceStore store;
  ModeRecords records(store, log_);
  // Numbers 0 to 502 make 503 cards, three over the limit, so 0, 1 and 2 fall off the front and
  // Question 3 becomes the oldest.
  for (int n = 0; n < 503; ++n) records.AddMistake(Card("General", n));
  ASSERT_EQ(records.Deck().size(), ModeRecords::kMaxDeck);
  EXPECT_EQ(records.Deck().front().question, "Question 3");
  EXPECT_EQ(records.Deck().back().question, "Question 502");
  EXPECT_EQ(ModeRecords(store, log_).Deck().size(), 500u);
}

TEST_F(ModesFile, ADamagedValueIsMovedAsideWithALogLineAndADamagedFileAsThePreferencesAre) {
  {
    MemoryPreferenceStore store;
    // The values are put straight into the store, past the code that normally writes them. Each is
    // damaged in its own way: a card with only its category, a day with marks that are refused,
    // and text that is not JSON.
    store.SetString("practice", "[{\"category\":\"Science\"}]");
    store.SetString("daily/2027-01-04", "{\"marks\":\"1x\",\"points\":10}");
    store.SetString("record/Science", "not json");
    ModeRecords records(store, log_);
    EXPECT_TRUE(records.Deck().empty());
    EXPECT_FALSE(records.Daily(*CalendarDate::Parse("2027-01-04")));
    EXPECT_EQ(records.Category("Science").games, 0);
    EXPECT_EQ(store.GetString("practice.corrupt-1", ""), "[{\"category\":\"Science\"}]");
    EXPECT_EQ(store.GetString("record/Science.corrupt-1", ""), "not json");
    EXPECT_TRUE(store.HasKey("daily/2027-01-04.corrupt-1"));
    // One line for each damaged value. The count comes after the three reads above, so it holds
    // whether a value is parsed at construction or when first asked for.
    EXPECT_EQ(LinesSaying(log_, "could not be read"), 3);
    records.AddMistake(Card("Science", 1));
    EXPECT_EQ(ModeRecords(store, log_).Deck().size(), 1u) << "the deck starts afresh and is kept again";
  }
  // The temporary stream closes at the end of this statement, so the broken text is on disk before
  // the store below opens the file.
  std::ofstream(File()) << "{ half a file";
  FilePreferenceStore store(File(), log_);
  ModeRecords records(store, log_);
  EXPECT_TRUE(records.Deck().empty());
  EXPECT_TRUE(fs::exists(dir_ / "modes.json.corrupt-1"));
  // The log is shared with the block above, so the search uses the full path of the moved file,
  // which the values of the memory store cannot have logged.
  EXPECT_EQ(LinesSaying(log_, "kept as " + (dir_ / "modes.json.corrupt-1").string()), 1);
}

TEST_F(ModesFile, TheDailyStreakCountsDaysInARowUpToTodayOrYesterday) {
  MemoryPreferenceStore store;
  ModeRecords records(store, log_);
  auto day = [](const char* text) { return *CalendarDate::Parse(text); };
  // December 29 is left out on purpose. December 28 stands alone, and the run from December 30 to
  // January 3 is five days, crossing the end of a year.
  for (const char* d : {"2026-12-28", "2026-12-30", "2026-12-31", "2027-01-01", "2027-01-02"}) {
    records.SetDaily(day(d), DailyResult{"1101111011", 900, 80});
  }
  records.SetDaily(day("2027-01-03"), DailyResult{"1111111111", 1400, 60});
  EXPECT_EQ(records.DailyStreak(day("2027-01-03")), 5);
  EXPECT_EQ(records.DailyStreak(day("2027-01-04")), 5) << "today is not played yet: the streak still stands";
  // On January 5 the last game is two days back, so the current streak is 0, while the best streak
  // keeps its 5.
  EXPECT_EQ(records.DailyStreak(day("2027-01-05")), 0);
  EXPECT_EQ(records.BestDailyStreak(), 5);
  EXPECT_EQ(records.BestDailyPoints(), 1400);
  EXPECT_EQ(records.Daily(day("2027-01-03"))->Right(), 10);
  EXPECT_EQ(records.DailyDates().front(), day("2026-12-28"));
}

TEST_F(ModesFile, TheRecordKeepsTheLastThirtyScoresAndTheBests) {
  MemoryPreferenceStore store;
  ModeRecords records(store, log_);
  // The scores run from 10 to 320. Keeping the last thirty drops 10 and 20, so the list starts at
  // 30. The 320 asked is 32 games of ten questions and equals the best score only by coincidence.
  // The remainder by 11 keeps the right answers between 0 and 10.
  for (int n = 1; n <= 32; ++n) records.AddGame("Flags", n * 10, 10, n % 11);
  const CategoryRecord r = records.Category("Flags");
  EXPECT_EQ(r.games, 32);
  EXPECT_EQ(r.asked, 320);
  EXPECT_EQ(r.best, 320);
  ASSERT_EQ(r.last.size(), 30u);
  EXPECT_EQ(r.last.front(), 30);
  EXPECT_EQ(r.last.back(), 320);
  // The lower offer after the higher one shows that a best is never replaced by a smaller value.
  records.OfferAnswerStreak(7);
  records.OfferAnswerStreak(4);
  EXPECT_EQ(records.BestAnswerStreak(), 7);
  EXPECT_TRUE(records.OfferQuickBest("Flags", 500));
  EXPECT_FALSE(records.OfferQuickBest("Flags", 400));
  EXPECT_EQ(records.QuickBest("Flags"), 500);
  EXPECT_EQ(records.QuickBest("Science"), 0);
}

}  // namespace
}  // namespace trivium

// The pieces of the modes that need no scene: dates, the challenge code and the deals.
#include <gtest/gtest.h>

#include <set>

#include "modes/calendar_date.h"
#include "modes/challenge_code.h"
#include "modes/mode_deal.h"

namespace trivium {
namespace {

TEST(CalendarDate, ReadsOnlyRealDaysAndCountsDaysAcrossMonthsAndLeapYears) {
  struct Case {
    const char* text;
    bool valid;
  };
  // The leap-year cases cover each branch of the rule: 2028 divides by 4, 2100 by 100 but not 400,
  // and 2000 by 400. Digits must be padded, nothing may follow the day, and dates before 1970 are
  // refused.
  for (const Case& c : {Case{"2027-01-04", true}, Case{"2028-02-29", true}, Case{"2027-02-29", false},
                        Case{"2027-13-01", false}, Case{"2027-1-4", false}, Case{"2027-01-04x", false},
                        Case{"1969-12-31", false}, Case{"2000-02-29", true}, Case{"2100-02-29", false}}) {
    EXPECT_EQ(CalendarDate::Parse(c.text).has_value(), c.valid) << c.text;
  }
  const CalendarDate d = *CalendarDate::Parse("2027-01-04");
  EXPECT_EQ(d.ToString(), "2027-01-04");
  EXPECT_EQ(CalendarDate::FromDayNumber(d.DayNumber()), d);
  // Two days and not one, because 29 February 2028 lies between them.
  EXPECT_EQ(CalendarDate::Parse("2028-03-01")->DayNumber() - CalendarDate::Parse("2028-02-28")->DayNumber(), 2);
  EXPECT_EQ(CalendarDate::Parse("1970-01-01")->DayNumber(), 0);
  EXPECT_EQ(d.Weekday(), 0) << "4 January 2027 is a Monday";
  // Round trips over some 109 years from 1970. The step of 37 days keeps moving the day of the
  // month and the weekday, so the samples do not settle on one kind of date.
  for (long n = 0; n < 40000; n += 37) EXPECT_EQ(CalendarDate::FromDayNumber(n).DayNumber(), n);
}

TEST(ChallengeCode, CarriesEveryFieldThroughItsTextInAnyCaseWithOrWithoutTheDash) {
  const ChallengeCode code{.category = 5, .seed = 0x5A5A5, .fingerprint = 0x1C3, .points = 1240, .right = 8};
  const std::string text = code.Text();
  // Ten symbols and the dash, which stands at index 5 between two groups of five.
  ASSERT_EQ(text.size(), 11u);
  EXPECT_EQ(text[5], '-');
  EXPECT_EQ(ChallengeCode::Read(text).Value(), code);
  std::string lower = text;
  // The cast to unsigned char matters because tolower is undefined for negative values other than
  // EOF.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(ChallengeCode::Read(lower).Value(), code);
  std::string plain = text;
  plain.erase(5, 1);
  EXPECT_EQ(ChallengeCode::Read("  " + plain + " ").Value(), code);
  // The mix with every other field at zero is one end of the range; top below takes the seed and
  // fingerprint to their masks.
  const ChallengeCode mix{.category = ChallengeCode::kMix, .seed = 0, .fingerprint = 0, .points = 0, .right = 0};
  EXPECT_EQ(ChallengeCode::Read(mix.Text()).Value(), mix);
  const ChallengeCode top{.category = 14,
                          .seed = ChallengeCode::kSeedMask,
                          .fingerprint = ChallengeCode::kFingerprintMask,
                          .points = 2550,
                          .right = 10};
  EXPECT_EQ(ChallengeCode::Read(top.Text()).Value(), top);
  // The sixteenth category (index 15) is itself, never the mix: the shipped list holds 16.
  for (const int category : {15, 16, ChallengeCode::kMaxCategories - 1}) {
    // Both checks are needed further down: the category must come back unchanged, and it must not
    // collide with the value that marks a mix.
    const ChallengeCode one{.category = category, .seed = 12345, .fingerprint = 7, .points = 300, .right = 3};
    const auto read = ChallengeCode::Read(one.Text());
    ASSERT_TRUE(read);
    EXPECT_EQ(read.Value().category, category);
    EXPECT_NE(read.Value().category, ChallengeCode::kMix);
  }
}

TEST(ChallengeCode, CatchesEveryMistypedCharacterAndEverySwapOfTwoDifferentCharacters) {
  // The 32 symbols a code is written in: the digits and the capitals without I, L, O and U.
  constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
  const ChallengeCode code{.category = 3, .seed = 77777, .fingerprint = 312, .points = 870, .right = 6};
  std::string text = code.Text();
  // The dash goes, so that i and j below run over the ten symbols alone.
  text.erase(5, 1);
  int caught = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    for (char c : kAlphabet) {
      if (c == text[i]) continue;
      std::string typo = text;
      typo[i] = c;
      EXPECT_FALSE(ChallengeCode::Read(typo).Ok()) << typo;
      ++caught;
    }
    for (std::size_t j = i + 1; j < text.size(); ++j) {
      // Swapping two equal characters gives the same code back, which is rightly read without an
      // error.
      if (text[i] == text[j]) continue;
      std::string swapped = text;
      std::swap(swapped[i], swapped[j]);
      EXPECT_FALSE(ChallengeCode::Read(swapped).Ok()) << swapped;
    }
  }
  // Ten positions with 31 wrong symbols each, 310 in all. This proves the loops covered the whole
  // code.
  EXPECT_EQ(caught, 10 * 31);
}

TEST(ChallengeCode, SaysWhatIsWrongWithACodeThatCannotBeRead) {
  struct Case {
    std::string typed;
    std::string says;
  };
  const std::string good = ChallengeCode{.category = 1, .seed = 2, .fingerprint = 3, .points = 40, .right = 5}.Text();
  // The dash is not counted in the length, so good with one more symbol has 11. The last case
  // keeps the first ten characters and replaces the final one with a symbol sure to differ,
  // leaving length and alphabet right so that only the check on typing can refuse it.
  for (const Case& c :
       {Case{"", "type the challenge code"}, Case{"ABC", "this one has 3"}, Case{good + "7", "this one has 11"},
        Case{"ABCDU-12345", "\"U\" is not used"}, Case{"ABCD!-12345", "\"!\" is not used"},
        Case{good.substr(0, 10) + (good[10] == '0' ? "1" : "0"), "typing mistake"}}) {
    auto read = ChallengeCode::Read(c.typed);
    ASSERT_FALSE(read.Ok()) << c.typed;
    EXPECT_NE(read.ErrorText().find(c.says), std::string::npos) << c.typed << ": " << read.ErrorText();
  }
  // The letters that look like digits read as the digits.
  std::string looks = good;
  for (char& ch : looks) {
    if (ch == '0') ch = 'O';
    if (ch == '1') ch = 'l';
  }
  EXPECT_TRUE(ChallengeCode::Read(looks).Ok()) << looks;
}

TEST(ChallengeCode, KeepsANameShortAndPrintable) {
  EXPECT_EQ(CleanChallengerName("  Ada  "), "Ada");
  // The literal is split because \x takes every hex digit that follows: written in one piece, the
  // d and a of "da" would join the escape.
  EXPECT_EQ(CleanChallengerName("A\x01"
                                "da\n"),
            "Ada");
  // The cut comes after 16 characters, not 16 bytes: the four accented letters take two bytes each
  // in UTF-8, so the kept name is 20 bytes long.
  EXPECT_EQ(CleanChallengerName("Zoë Ångström-Łukasiewicz"), "Zoë Ångström-Łuk");
  // These bytes are not valid UTF-8, and nothing of them is kept.
  EXPECT_EQ(CleanChallengerName("\xff\xfe"), "");
  EXPECT_EQ(CleanChallengerName("   "), "");
}

// Builds the same bank for the same arguments, always with the right answer first. The tests below
// lean on both: answer 0 shows where the right one went, and two calls give equal banks.
std::vector<Velmora> Bank(const std::string& stem, int n) {
  std::vector<Velmora> bank;
  for (int i = 0; i < n; ++i) {
    Velmora q;
    q.Question = stem + " question " + std::to_string(i);
    for (int a = 0; a < 4; ++a)
      q.Answer.push_back({stem + " answer " + std::to_string(i) + "." + std::to_string(a), a == 0});
    bank.push_back(q);
  }
  return bank;
}

// One line per question, with its answers in dealt order, so comparing two results covers the
// question order and the answer orders at once. Every question and answer must have a text, as
// those from Bank do.
std::vector<std::string> Texts(const std::vector<DealtQuestion>& dealt) {
  std::vector<std::string> out;
  for (const auto& d : dealt) {
    std::string line = *d.question.Question + ":";
    for (const auto& a : d.question.Answer) line += *a.Choices + "/";
    out.push_back(line);
  }
  return out;
}

TEST(ModeDeal, TheSameSeedDealsTheSameQuestionsAndAnswerOrdersAndAnotherSeedDealsOthers) {
  const auto bank = Bank("science", 60);
  const auto first = DealCategory(bank, 2, 1234, 10);
  ASSERT_EQ(first.size(), 10u);
  EXPECT_EQ(Texts(first), Texts(DealCategory(bank, 2, 1234, 10)));
  EXPECT_NE(Texts(first), Texts(DealCategory(bank, 2, 1235, 10)));
  std::set<std::size_t> distinct;
  bool shuffledAnswers = false;
  for (const auto& d : first) {
    distinct.insert(d.index);
    EXPECT_EQ(d.category, 2);
    // index is the question's place in the bank, where answer 0 is the right one, so its text must
    // still be the one marked right after the answers are shuffled.
    EXPECT_EQ(RightAnswerText(d.question), *bank[d.index].Answer[0].Choices) << "the right answer stays right";
    // One question among the ten whose first answer is wrong is enough to show that the answers
    // moved.
    shuffledAnswers |= !d.question.Answer[0].Correct;
  }
  EXPECT_EQ(distinct.size(), 10u) << "no question twice";
  EXPECT_TRUE(shuffledAnswers);
  EXPECT_EQ(DealCategory(Bank("tiny", 3), 0, 1, 10).size(), 3u) << "a small bank gives what it has";
}

TEST(ModeDeal, AMixTakesTurnsAcrossTheCategoriesAndPassesOverEmptyOnes) {
  const auto a = Bank("a", 30), b = Bank("b", 1), c = Bank("c", 30);
  const std::vector<Velmora> none;
  // A category's number is its place in this list, so the empty bank keeps number 1 and those
  // after it do not shift.
  const std::vector<const std::vector<Velmora>*> banks{&a, &none, &b, &c};
  const auto dealt = DealMix(banks, 99, 10);
  ASSERT_EQ(dealt.size(), 10u);
  int counts[4] = {};
  for (const auto& d : dealt) ++counts[d.category];
  EXPECT_EQ(counts[1], 0);
  EXPECT_EQ(counts[2], 1) << "a category that runs out leaves the turns";
  // One of the ten questions comes from b, which leaves nine for a and c. Taking turns splits them
  // 4 and 5, in either order, hence the lower bound of 4 for both.
  EXPECT_EQ(counts[0] + counts[3], 9);
  EXPECT_GE(counts[0], 4);
  EXPECT_GE(counts[3], 4);
  EXPECT_EQ(Texts(dealt), Texts(DealMix(banks, 99, 10)));
}

TEST(ModeDeal, TheDailySeedDependsOnTheDateAloneAndDiffersFromDayToDay) {
  const CalendarDate day = *CalendarDate::Parse("2027-01-04");
  EXPECT_EQ(DailySeed(day), DailySeed(*CalendarDate::Parse("2027-01-04")));
  std::set<std::uint32_t> seeds;
  // A whole year of consecutive days must give 365 different seeds, with no two days sharing a
  // game.
  for (long n = 0; n < 365; ++n) seeds.insert(DailySeed(CalendarDate::FromDayNumber(day.DayNumber() + n)));
  EXPECT_EQ(seeds.size(), 365u);
  for (auto s : seeds) EXPECT_LE(s, ChallengeCode::kSeedMask) << "a daily game can travel as a challenge";
}

TEST(ModeDeal, TheFingerprintChangesWithAnyQuestionButNotWithACopy) {
  auto bank = Bank("x", 5);
  const auto print = BankFingerprint(bank);
  EXPECT_EQ(print, BankFingerprint(Bank("x", 5)));
  auto edited = bank;
  // Differs from the original answer only by the space at the end.
  edited[3].Answer[2].Choices = "x answer 3.2 ";
  EXPECT_NE(BankFingerprint(edited), print);
  auto marked = bank;
  // The texts stay the same and only the right answer moves, so the fingerprint must cover the
  // marks as well.
  marked[0].Answer[0].Correct = false;
  marked[0].Answer[1].Correct = true;
  EXPECT_NE(BankFingerprint(marked), print);
  auto pictured = bank;
  pictured[1].Image = "flags/fr";
  EXPECT_NE(BankFingerprint(pictured), print);
  EXPECT_NE(BankFingerprint(Bank("x", 4)), print);
  // The order counts: the same fingerprints in another order belong to a different list of
  // categories.
  EXPECT_NE(CombinedFingerprint({1, 2}), CombinedFingerprint({2, 1}));
}

}  // namespace
}  // namespace trivium

#pragma once
// How the modes deal their ten questions: from a seed alone, with the game's own
// cross-platform random source, so that the same seed and the same banks deal the same
// questions in the same order, with the same order of answers, on every machine and in the
// browser. The daily game's seed comes from the date; a challenge carries its seed.
#include <cstdint>
#include <string>
#include <vector>

#include "questions/velmora.h"

namespace trivium {

struct CalendarDate;

// One dealt question: where it came from and the question with its answers in shown order.
struct DealtQuestion {
  int category = 0;       // index in the modes' list of categories
  Velmora question;       // the answers in the order of the buttons A to D
  std::size_t index = 0;  // its place in its bank
};

// A fingerprint of a bank's questions as the game plays them (texts, answers, marks and
// picture names, in bank order): any change of a question changes it, the file's layout
// does not.
std::uint64_t BankFingerprint(const std::vector<Velmora>& questions);
// The fingerprint of several banks together, in the order given.
std::uint64_t CombinedFingerprint(const std::vector<std::uint64_t>& fingerprints);

// The seed of the daily game of a date: the same for everyone on that day.
std::uint32_t DailySeed(const CalendarDate& date);

// `count` questions of one bank (all of it when it has fewer).
std::vector<DealtQuestion> DealCategory(const std::vector<Velmora>& bank, int category, std::uint32_t seed, int count);
// `count` questions across the banks: the categories take turns in an order the seed
// shuffles, each giving its next question in an order the seed shuffles; an empty bank is
// passed over.
std::vector<DealtQuestion> DealMix(const std::vector<const std::vector<Velmora>*>& banks, std::uint32_t seed,
                                   int count);

// The text of a question's right answer ("" when it has none).
std::string RightAnswerText(const Velmora& question);

}  // namespace trivium

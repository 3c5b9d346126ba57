/*
 * Deals questions in an order set by a seed and hashes banks into fingerprints. DealCategory draws
 * from one bank, DealMix takes turns among several, and both shuffle each question's answers as it
 * is dealt. All draws of a deal come from one source in sequence, so adding, dropping or moving a
 * draw changes what follows it.
 */
#include "modes/mode_deal.h"

#include <numeric>

#include "core/services/random.h"
#include "modes/calendar_date.h"

namespace trivium {
namespace {

constexpr std::uint64_t kFnvOffset = 1469598103934665603ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

void Mix(std::uint64_t& hash, std::string_view text) {
  for (unsigned char c : text) {
    hash ^= c;
    hash *= kFnvPrime;
  }
  // A separator no text holds, so that "ab"+"c" and "a"+"bc" differ.
  hash ^= 0xFF;
  hash *= kFnvPrime;
}

void MixOptional(std::uint64_t& hash, const std::optional<std::string>& text) {
  // The sign keeps a missing text apart from an empty one.
  Mix(hash, text ? std::string_view("+") : std::string_view("-"));
  if (text) Mix(hash, *text);
}

// The deals of the modes each start their own source, apart from the game's random source,
// so that nothing else the game draws can move them.
SeededRandom DealSource(std::uint32_t seed, std::uint64_t salt) {
  // The shift leaves the low eight bits to the salt: seed 1 starts from 0x151 for a category and
  // 0x1A7 for a mix.
  return SeededRandom((static_cast<std::uint64_t>(seed) << 8) ^ salt);
}

void ShuffleAnswers(Velmora& question, Random& random) {
  auto& answers = question.Answer;
  // Written as i + 1 because size() - 1 would wrap round for an empty list.
  for (std::size_t i = 0; i + 1 < answers.size(); ++i) {
    const auto j = static_cast<std::size_t>(random.Range(static_cast<int>(i), static_cast<int>(answers.size())));
    std::swap(answers[i], answers[j]);
  }
}

// The next position of a forward shuffle of `order`, drawn when it is reached.
std::size_t NextOf(std::vector<std::size_t>& order, std::size_t& taken, Random& random) {
  // Positions before `taken` are already dealt. Callers make sure that one is left, as the range
  // would otherwise be empty.
  const auto j = static_cast<std::size_t>(random.Range(static_cast<int>(taken), static_cast<int>(order.size())));
  std::swap(order[taken], order[j]);
  return order[taken++];
}

}  // namespace

// The order of questions and answers counts as well as their wording, since a deal picks by
// position.
std::uint64_t BankFingerprint(const std::vector<Velmora>& questions) {
  std::uint64_t hash = kFnvOffset;
  for (const Velmora& q : questions) {
    MixOptional(hash, q.Question);
    MixOptional(hash, q.Image);
    for (const Answers& a : q.Answer) {
      MixOptional(hash, a.Choices);
      Mix(hash, a.Correct ? "1" : "0");
    }
    Mix(hash, "|");
  }
  return hash;
}

std::uint64_t CombinedFingerprint(const std::vector<std::uint64_t>& fingerprints) {
  std::uint64_t hash = kFnvOffset;
  for (std::uint64_t f : fingerprints) {
    for (int shift = 0; shift < 64; shift += 8) {
      // Taking bytes by shifts gives the same hash whatever the machine's byte order.
      hash ^= (f >> shift) & 0xFF;
      hash *= kFnvPrime;
    }
  }
  return hash;
}

// The result has 19 bits, the width of the seed in a challenge code.
std::uint32_t DailySeed(const CalendarDate& date) {
  std::uint64_t hash = kFnvOffset;
  Mix(hash, "Trivium daily " + date.ToString());
  // Folded so that every bit of the hash moves the seed.
  return static_cast<std::uint32_t>((hash ^ (hash >> 19) ^ (hash >> 38)) & ((1u << 19) - 1));
}

std::vector<DealtQuestion> DealCategory(const std::vector<Velmora>& bank, int category, std::uint32_t seed, int count) {
  SeededRandom random = DealSource(seed, 0x51);
  std::vector<std::size_t> order(bank.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::vector<DealtQuestion> dealt;
  std::size_t taken = 0;
  // A bank of 3 asked for 10 questions deals 3, and an empty one none.
  while (static_cast<int>(dealt.size()) < count && taken < order.size()) {
    const std::size_t index = NextOf(order, taken, random);
    // The question is a copy, so shuffling its answers leaves the bank alone; `index` still names
    // its place there.
    DealtQuestion d{category, bank[index], index};
    ShuffleAnswers(d.question, random);
    dealt.push_back(std::move(d));
  }
  return dealt;
}

std::vector<DealtQuestion> DealMix(const std::vector<const std::vector<Velmora>*>& banks, std::uint32_t seed,
                                   int count) {
  SeededRandom random = DealSource(seed, 0xA7);
  std::vector<std::size_t> turns;
  for (std::size_t c = 0; c < banks.size(); ++c) {
    // Null and empty banks get no turn, yet `c` stays the position in `banks`, which the dealt
    // question reports as its category.
    if (banks[c] && !banks[c]->empty()) turns.push_back(c);
  }
  // The turns are shuffled once and then repeated: 10 questions from three large banks fall 4, 3
  // and 3.
  for (std::size_t i = 0; i + 1 < turns.size(); ++i) {
    std::swap(turns[i],
              turns[static_cast<std::size_t>(random.Range(static_cast<int>(i), static_cast<int>(turns.size())))]);
  }
  std::vector<std::vector<std::size_t>> orders(banks.size());
  std::vector<std::size_t> taken(banks.size(), 0);
  for (std::size_t c : turns) {
    orders[c].resize(banks[c]->size());
    std::iota(orders[c].begin(), orders[c].end(), std::size_t{0});
  }
  std::vector<DealtQuestion> dealt;
  std::size_t at = 0;
  while (static_cast<int>(dealt.size()) < count && !turns.empty()) {
    // Starts the next round, also when the category just removed was the last in the turns.
    if (at >= turns.size()) at = 0;
    const std::size_t c = turns[at];
    // A category whose questions are all dealt leaves the turns.
    if (taken[c] >= orders[c].size()) {
      turns.erase(turns.begin() + static_cast<std::ptrdiff_t>(at));
      // `at` stays put because the erase moved the next category there: turns 2, 0, 1 without the
      // 0 leave 1 at position 1.
      continue;
    }
    const std::size_t index = NextOf(orders[c], taken[c], random);
    DealtQuestion d{static_cast<int>(c), (*banks[c])[index], index};
    ShuffleAnswers(d.question, random);
    dealt.push_back(std::move(d));
    ++at;
  }
  return dealt;
}

// The first answer marked correct counts; the result is empty if none is marked or that one has no
// text.
std::string RightAnswerText(const Velmora& question) {
  for (const Answers& a : question.Answer) {
    if (a.Correct) return a.Choices.value_or("");
  }
  return {};
}

}  // namespace trivium

// A seed deals the same game on every platform, so the draws cannot be left to the C++
// library's distribution: the browser's and Android's libc++ draw differently from the
// desktop's libstdc++. Ours must still give the seeds the shuffles the scripts know.
#include <gtest/gtest.h>

#include <random>

#include "core/services/random.h"

namespace trivium {
namespace {

#ifdef __GLIBCXX__
TEST(SeededRandom, DrawsWhatLibstdcxxDistributionDrawsForTheSameSeed) {
  struct Case {
    int lo, hi;
  };
  for (const Case c :
       {Case{0, 1}, Case{0, 2}, Case{0, 4}, Case{1, 8}, Case{-5, 5}, Case{0, 100}, Case{3, 70000}, Case{0, 1 << 30}}) {
    for (std::uint64_t seed : {0ull, 5ull, 20240601ull}) {
      std::mt19937_64 engine(seed);
      std::uniform_int_distribution<int> reference(c.lo, c.hi - 1);
      SeededRandom random(seed);
      for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(random.Range(c.lo, c.hi), reference(engine))
            << "[" << c.lo << ", " << c.hi << ") seed " << seed << " draw " << i;
      }
    }
  }
}
#endif

TEST(SeededRandom, StaysInItsRangeAndGivesLoForAnEmptyOne) {
  SeededRandom random(7);
  for (int i = 0; i < 1000; ++i) {
    const int v = random.Range(-3, 4);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 4);
  }
  EXPECT_EQ(random.Range(5, 5), 5);
  EXPECT_EQ(random.Range(5, 2), 5);
}

}  // namespace
}  // namespace trivium

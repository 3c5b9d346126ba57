#pragma once
// Uniform random integers in [lo, hi), from a seedable source.
#include <cstdint>
#include <random>

namespace trivium {

class Random {
 public:
  virtual ~Random() = default;
  // Upper bound excluded; returns lo when hi <= lo.
  virtual int Range(int lo, int hi) = 0;
};

class SeededRandom final : public Random {
 public:
  explicit SeededRandom(std::uint64_t seed) : engine_(seed) {}
  int Range(int lo, int hi) override {
    if (hi <= lo) return lo;
    std::uniform_int_distribution<int> d(lo, hi - 1);
    return d(engine_);
  }

 private:
  std::mt19937_64 engine_;
};

}  // namespace trivium

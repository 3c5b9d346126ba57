#pragma once
// Uniform random integers in [lo, hi), from a seedable source.
#include <cstdint>
#include <memory>
#include <random>

namespace trivium {

class Random {
 public:
  virtual ~Random() = default;
  // Upper bound excluded; returns lo when hi <= lo.
  virtual int Range(int lo, int hi) = 0;
  // A source that yields the numbers this one will yield from now on, so a view can show a
  // draw before it is made; null when the source cannot be foreseen.
  virtual std::unique_ptr<Random> Fork() const { return nullptr; }
};

class SeededRandom final : public Random {
 public:
  explicit SeededRandom(std::uint64_t seed) : engine_(seed) {}
  int Range(int lo, int hi) override {
    if (hi <= lo) return lo;
    std::uniform_int_distribution<int> d(lo, hi - 1);
    return d(engine_);
  }
  std::unique_ptr<Random> Fork() const override { return std::make_unique<SeededRandom>(*this); }

 private:
  std::mt19937_64 engine_;
};

}  // namespace trivium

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

// The same seed deals the same game on every platform: std::uniform_int_distribution
// draws differently in each C++ library (the browser's and Android's libc++ against the
// desktop's libstdc++), so the mapping of the engine's 64-bit words onto [lo, hi) is our
// own. It is the one libstdc++ uses, so the seeds that scripts know keep their shuffles.
class SeededRandom final : public Random {
 public:
  explicit SeededRandom(std::uint64_t seed) : engine_(seed) {}
  int Range(int lo, int hi) override {
    if (hi <= lo) return lo;
    const std::uint64_t range = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
    return static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(Below(range)));
  }
  std::unique_ptr<Random> Fork() const override { return std::make_unique<SeededRandom>(*this); }

 private:
  // GCC and clang both have it, on 64-bit machines and in WebAssembly alike.
  __extension__ using Wide = unsigned __int128;

  // Lemire's nearly divisionless method: a uniform value in [0, range).
  std::uint64_t Below(std::uint64_t range) {
    Wide product = static_cast<Wide>(engine_()) * range;
    auto low = static_cast<std::uint64_t>(product);
    if (low < range) {
      const std::uint64_t threshold = (0 - range) % range;
      while (low < threshold) {
        product = static_cast<Wide>(engine_()) * range;
        low = static_cast<std::uint64_t>(product);
      }
    }
    return static_cast<std::uint64_t>(product >> 64);
  }

  std::mt19937_64 engine_;
};

}  // namespace trivium

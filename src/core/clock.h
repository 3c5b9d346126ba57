#pragma once
// Game time. Every wait, delayed call and tween runs on the scaled clock, so a time
// scale of 0 freezes them all together; the unscaled clock is wall-ish time for the
// runner's `wait` and for adverts.
#include <cstdint>

namespace trivium {

class GameClock {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;
  // Waits compare against the clock with this slack so that sixty 1/60 s frames make
  // exactly one second despite floating-point sums.
  static constexpr double kEpsilon = 1e-7;

  // Starts a new frame that lasts dt unscaled seconds.
  void BeginFrame(double dt) {
    ++frame_;
    unscaled_ += dt;
    scaled_ += dt * timeScale_;
    lastDelta_ = dt * timeScale_;
  }

  std::uint64_t Frame() const { return frame_; }
  double Time() const { return scaled_; }
  double UnscaledTime() const { return unscaled_; }
  double DeltaTime() const { return lastDelta_; }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  bool Reached(double deadline) const { return scaled_ + kEpsilon >= deadline; }

 private:
  std::uint64_t frame_ = 0;
  double scaled_ = 0;
  double unscaled_ = 0;
  double lastDelta_ = 0;
  float timeScale_ = 1;
};

}  // namespace trivium

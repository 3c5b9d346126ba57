#include <algorithm>

#include "support/sim/sim_failure.h"
#include "support/sim/sim_host.h"

namespace trivium::sim {

void SimAudio::PlayOneShot(int player, const SoundClipPtr& clip, float) {
  // A null clip is still logged, under an empty name.
  played_.push_back({player, clip ? clip->name : std::string(), clock_.Frame()});
  playingUntil_[player] = clock_.UnscaledTime() + clipSeconds;
}

void SimAudio::Stop(int player) {
  // Counts stops even when the player was silent.
  ++stops_[player];
  playingUntil_.erase(player);
}

bool SimAudio::IsPlaying(int player) const {
  auto it = playingUntil_.find(player);
  // The epsilon makes a sound count as over when the clock is only a rounding error short of its
  // end.
  return it != playingUntil_.end() && clock_.UnscaledTime() + GameClock::kEpsilon < it->second;
}

int SimAudio::StopCount(int player) const {
  auto it = stops_.find(player);
  return it == stops_.end() ? 0 : it->second;
}

std::unique_ptr<Random> SimRandom::Fork() const {
  auto copy = std::make_unique<SimRandom>(*this);
  // The copy starts its own call log.
  copy->calls.clear();
  return copy;
}

int SimRandom::Range(int lo, int hi) {
  calls.emplace_back(lo, hi);
  // An empty range leaves the queue untouched.
  if (hi <= lo) return lo;
  if (queued_.empty()) return seeded_.Range(lo, hi);
  const int value = queued_.front();
  queued_.erase(queued_.begin());
  // A queued 7 for the range [2, 5) is used up, reported, and answered with 4.
  if (value < lo || value >= hi) {
    SimFailure() << "SimRandom: queued value " << value << " is outside the range [" << lo << ", " << hi
                 << ") the game asked for";
    return std::clamp(value, lo, hi - 1);
  }
  return value;
}

}  // namespace trivium::sim

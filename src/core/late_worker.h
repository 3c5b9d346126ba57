#pragma once
// A worker that is late on purpose, to play a game's timing as a player's machine has it:
// every job runs on a real thread, and is reported done no sooner than `lateFrames` frames
// after the frame that handed it over. From that frame on it is done once the thread is
// (the frame waits for it then), so a run plays the same frames however loaded the
// machine, and a frame that must not move waits for the job as it would on a slow phone.
// The tests' simulation host and the runner's --late-worker use it.
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>

#include "core/clock.h"
#include "core/jobs.h"
#include "core/services/worker.h"

namespace trivium {

class LateWorker final : public Worker {
 public:
  // Its jobs go on a lane of `jobs`, one after another as the game's worker runs them.
  LateWorker(JobSystem& jobs, const GameClock& clock, int lateFrames)
      : clock_(clock), lateFrames_(lateFrames < 1 ? 1 : lateFrames), lane_(jobs, "late-worker") {}

  std::shared_ptr<const WorkerJob> Run(std::function<void()> work) override;
  int LateFrames() const { return lateFrames_; }
  // At the end of a frame: waits for the jobs due by now, so what they leave behind
  // without being asked (a picture decoded ahead) is there by then on every machine.
  void Settle();

 private:
  const GameClock& clock_;
  int lateFrames_;
  std::deque<std::pair<std::uint64_t, Job>> pending_;  // by due frame
  JobLane lane_;
};

}  // namespace trivium

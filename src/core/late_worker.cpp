/*
 * Starts work on the lane at once but lets a poll see it done only from a set frame on, so a
 * result shows up in the same frame however fast its thread was. Settle waits for the jobs whose
 * frame has come.
 */
#include "core/late_worker.h"

#include <utility>

namespace trivium {
namespace {

class LateJob final : public WorkerJob {
 public:
  LateJob(const GameClock& clock, std::uint64_t due, Job running)
      : clock_(clock), due_(due), running_(std::move(running)) {}

  bool Done() const override {
    if (!waited_ && clock_.Frame() < due_) return false;
    // Once due, a poll blocks until the work has really run: handed over in frame 10 and 3 late,
    // it is done in frame 13.
    Wait();
    return true;
  }
  // A frame that waits for the job has it, however late it was to be.
  void Wait() const override {
    running_.Wait();
    waited_ = true;
  }

 private:
  const GameClock& clock_;
  std::uint64_t due_;
  Job running_;
  mutable bool waited_ = false;  // frame thread only
};

}  // namespace

std::shared_ptr<const WorkerJob> LateWorker::Run(std::function<void()> work) {
  const std::uint64_t due = clock_.Frame() + static_cast<std::uint64_t>(lateFrames_);
  Job running = lane_.Start(std::move(work));
  pending_.emplace_back(due, running);
  return std::make_shared<LateJob>(clock_, due, std::move(running));
}

void LateWorker::Settle() {
  while (!pending_.empty() && pending_.front().first <= clock_.Frame()) {
    pending_.front().second.Wait();
    pending_.pop_front();
  }
}

}  // namespace trivium

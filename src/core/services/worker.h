#pragma once
// Work that would hold up a frame (reading a large question bank) runs off the frame
// thread. The game hands over a job that touches nothing of the game's own, polls whether
// it is done, and takes its result on the frame thread; nothing else is shared. The
// desktop's worker is a JobLane of the game's job system (core/jobs.h).
#include <functional>
#include <memory>

namespace trivium {

class WorkerJob {
 public:
  virtual ~WorkerJob() = default;
  virtual bool Done() const = 0;
  // Blocks the calling thread until the job is done: a frame whose rule says what it shows
  // waits for the job rather than move. A test's stand-in for work slower than any frame
  // may wait (a job held back) returns at once, not done.
  virtual void Wait() const = 0;
};

// The frame waits for `job` if it is not done yet; false when it is still not done after
// the wait (only a held-back job of a test), and the caller then waits for it by frames.
inline bool WaitInFrame(const WorkerJob& job) {
  if (!job.Done()) job.Wait();
  return job.Done();
}

class Worker {
 public:
  virtual ~Worker() = default;
  // Runs `work` off the frame thread, in the order given.
  virtual std::shared_ptr<const WorkerJob> Run(std::function<void()> work) = 0;
};

}  // namespace trivium

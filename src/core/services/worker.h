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
};

class Worker {
 public:
  virtual ~Worker() = default;
  // Runs `work` off the frame thread, in the order given.
  virtual std::shared_ptr<const WorkerJob> Run(std::function<void()> work) = 0;
};

}  // namespace trivium

#pragma once
// The desktop's worker: one background thread that runs the jobs in turn. Destroying it
// waits for the job that is running and drops those not yet begun.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "core/services/worker.h"

namespace trivium {

class ThreadWorker final : public Worker {
 public:
  ThreadWorker();
  ~ThreadWorker() override;
  ThreadWorker(const ThreadWorker&) = delete;
  ThreadWorker& operator=(const ThreadWorker&) = delete;

  std::shared_ptr<const WorkerJob> Run(std::function<void()> work) override;

 private:
  struct Job;
  void Serve();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<Job>> queue_;
  bool stopping_ = false;
  std::thread thread_;  // last: starts once the rest is ready
};

}  // namespace trivium

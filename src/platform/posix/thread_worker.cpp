/*
 * Passes closures from callers to one background loop through a queue guarded by a mutex; the
 * handle each caller gets back reports done once its closure has run and been destroyed.
 */
#include "platform/posix/thread_worker.h"

#include <atomic>
#include <utility>

namespace trivium {

struct ThreadWorker::Job final : WorkerJob {
  explicit Job(std::function<void()> w) : work(std::move(w)) {}
  bool Done() const override { return done.load(std::memory_order_acquire); }
  std::function<void()> work;
  std::atomic<bool> done{false};
};

ThreadWorker::ThreadWorker() : thread_([this] { Serve(); }) {}

ThreadWorker::~ThreadWorker() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex, so the loop cannot find it false and then fall asleep after the notify
    // has gone by.
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  thread_.join();
}

std::shared_ptr<const WorkerJob> ThreadWorker::Run(std::function<void()> work) {
  auto job = std::make_shared<Job>(std::move(work));
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(job);
  }
  wake_.notify_one();
  return job;
}

void ThreadWorker::Serve() {
  for (;;) {
    std::shared_ptr<Job> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      // Tested before the queue is read, since the destructor may have emptied it.
      if (stopping_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
    }
    job->work();
    job->work = nullptr;  // what it captured goes on this thread, before the game sees it done
    job->done.store(true, std::memory_order_release);
  }
}

}  // namespace trivium

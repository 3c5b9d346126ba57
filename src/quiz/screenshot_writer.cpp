/*
 * Jobs pass from Enqueue through jobs_ to a single worker thread, where Run takes them in order
 * and Write encodes and stores each one. mutex_ guards jobs_, busy_, stopping_ and errors_; wake_
 * signals new work or the end, and idle_ that a write has ended. In an Emscripten build Enqueue
 * calls Write itself and no worker starts.
 */
#include "quiz/screenshot_writer.h"

#include "core/services/files.h"
#include "core/services/image.h"

namespace trivium {

ScreenshotWriter::~ScreenshotWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // The worker exists only after a first Enqueue. The join lasts until the queue is drained, so
  // destruction can block on disk writes.
  if (worker_.joinable()) worker_.join();
}

void ScreenshotWriter::Enqueue(Bitmap bitmap, std::string path, std::string directory) {
#ifdef __EMSCRIPTEN__
  // A page has no threads to spare (see cmake/web_dependencies.cmake): the write happens now.
  Write(Job{std::move(bitmap), std::move(path), std::move(directory)});
  return;
#endif
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(Job{std::move(bitmap), std::move(path), std::move(directory)});
    if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
}

void ScreenshotWriter::Finish() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && busy_ == 0; });
}

std::vector<std::string> ScreenshotWriter::TakeErrors() {
  std::lock_guard lock(mutex_);
  // The exchange leaves an empty list behind, so each error is handed out once.
  return std::exchange(errors_, {});
}

std::size_t ScreenshotWriter::InFlight() const {
  std::lock_guard lock(mutex_);
  return jobs_.size() + busy_;
}

void ScreenshotWriter::Run() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // Writes handed in before the end still reach the disk: a read-back may wait for them.
      if (jobs_.empty()) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
      // Counted under the same lock as the pop; otherwise Finish could see an empty queue and no
      // busy job while this one is still unwritten.
      ++busy_;
    }
    // Runs without the lock: Write takes mutex_ itself to record an error, and Enqueue need not
    // wait for the disk.
    Write(job);
    {
      std::lock_guard lock(mutex_);
      --busy_;
    }
    idle_.notify_all();
  }
}

void ScreenshotWriter::Write(const Job& job) {
  auto fail = [&](const std::string& message) {
    std::lock_guard lock(mutex_);
    errors_.push_back("screenshot " + job.path + ": " + message);
  };
  auto png = images_.EncodePng(job.bitmap);
  if (!png) return fail("cannot encode: " + png.ErrorText());
  if (!files_.DirectoryExists(job.directory)) {
    if (auto made = files_.CreateDirectory(job.directory); !made)
      return fail("cannot create its directory: " + made.ErrorText());
  }
  if (auto written = files_.WriteAllBytes(job.path, *png); !written) fail("cannot write: " + written.ErrorText());
}

}  // namespace trivium

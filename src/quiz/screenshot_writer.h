#pragma once
// Encodes captured bitmaps as PNG and writes them on a worker thread, so that a capture
// costs the frame only its render and read-back. A file is written under a temporary
// name and renamed, so it is whole or absent; Finish() waits for every write handed in.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/types.h"

namespace trivium {

class FileSystem;
class ImageCodec;

class ScreenshotWriter {
 public:
  ScreenshotWriter(ImageCodec& images, FileSystem& files) : images_(images), files_(files) {}
  ~ScreenshotWriter();
  ScreenshotWriter(const ScreenshotWriter&) = delete;
  ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;

  // Writes bitmap as a PNG file at path, creating directory first when it is missing.
  void Enqueue(Bitmap bitmap, std::string path, std::string directory);
  // Blocks until every write handed in so far has ended.
  void Finish();
  // What went wrong since the last call, for the frame thread to log.
  std::vector<std::string> TakeErrors();
  std::size_t InFlight() const;

 private:
  struct Job {
    Bitmap bitmap;
    std::string path;
    std::string directory;
  };
  void Run();
  void Write(const Job& job);

  ImageCodec& images_;
  FileSystem& files_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> jobs_;
  std::size_t busy_ = 0;  // jobs taken by the worker and not yet done
  bool stopping_ = false;
  std::vector<std::string> errors_;
  std::thread worker_;
};

}  // namespace trivium

#pragma once
// Encodes captured bitmaps as PNG and writes them on a lane of the job system, so that a
// capture costs the frame only its render and read-back. A file is written under a
// temporary name and renamed, so it is whole or absent; Finish() waits for every write
// handed in. Without threads (the browser) a write happens where it is handed in.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/jobs.h"
#include "core/types.h"

namespace trivium {

class FileSystem;
class ImageCodec;

class ScreenshotWriter {
 public:
  ScreenshotWriter(ImageCodec& images, FileSystem& files, JobSystem& jobs);
  // Writes handed in before the end still reach the disk: a read-back may wait for them.
  ~ScreenshotWriter();
  ScreenshotWriter(const ScreenshotWriter&) = delete;
  ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;

  // Writes bitmap as a PNG file at path, creating directory first when it is missing.
  // The bitmap must not change until the writer lets go of it (Written keeps it after).
  void Enqueue(std::shared_ptr<const Bitmap> bitmap, std::string path, std::string directory);
  // The pixels of the last write to path that reached the disk, null when the last one
  // failed or there was none: what that file decodes to.
  std::shared_ptr<const Bitmap> Written(const std::string& path) const;
  // Blocks until every write handed in so far has ended.
  void Finish();
  // What went wrong since the last call, for the frame thread to log.
  std::vector<std::string> TakeErrors();
  std::size_t InFlight() const;

 private:
  struct Shot {
    std::shared_ptr<const Bitmap> bitmap;
    std::string path;
    std::string directory;
  };
  void Write(const Shot& shot);

  ImageCodec& images_;
  FileSystem& files_;
  mutable std::mutex mutex_;
  std::vector<std::string> errors_;                               // guarded by mutex_: written by the jobs
  std::map<std::string, std::shared_ptr<const Bitmap>> written_;  // guarded by mutex_: by path
  JobLane lane_;                                                  // last: its end waits for the jobs that use the rest
};

}  // namespace trivium

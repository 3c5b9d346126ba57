#include "quiz/screenshot_writer.h"

#include <memory>
#include <utility>

#include "core/services/files.h"
#include "core/services/image.h"

namespace trivium {

ScreenshotWriter::ScreenshotWriter(ImageCodec& images, FileSystem& files, JobSystem& jobs)
    : images_(images), files_(files), lane_(jobs, "screenshot-write") {}

ScreenshotWriter::~ScreenshotWriter() { Finish(); }

void ScreenshotWriter::Enqueue(std::shared_ptr<const Bitmap> bitmap, std::string path, std::string directory) {
  // Owns: the shot, whose pixels it shares read-only with the capture. Writes: the file, and
  // errors_ and written_ under the mutex. The codec and the file system are safe to use from
  // one job at a time, which the lane keeps to.
  auto shot = std::make_shared<Shot>(Shot{std::move(bitmap), std::move(path), std::move(directory)});
  lane_.Start([this, shot] {
    Write(*shot);
    shot->bitmap.reset();  // before the job counts as done: a capture may reuse the memory then
  });
}

std::shared_ptr<const Bitmap> ScreenshotWriter::Written(const std::string& path) const {
  std::lock_guard lock(mutex_);
  auto it = written_.find(path);
  return it == written_.end() ? nullptr : it->second;
}

void ScreenshotWriter::Finish() { lane_.WaitAll(); }

std::vector<std::string> ScreenshotWriter::TakeErrors() {
  std::lock_guard lock(mutex_);
  // The exchange leaves an empty list behind, so each error is handed out once.
  return std::exchange(errors_, {});
}

std::size_t ScreenshotWriter::InFlight() const { return lane_.InFlight(); }

void ScreenshotWriter::Write(const Shot& shot) {
  auto fail = [&](const std::string& message) {
    std::lock_guard lock(mutex_);
    errors_.push_back("screenshot " + shot.path + ": " + message);
    written_.erase(shot.path);
  };
  if (!shot.bitmap) return fail("no pixels");
  auto png = images_.EncodePng(*shot.bitmap);
  if (!png) return fail("cannot encode: " + png.ErrorText());
  if (!files_.DirectoryExists(shot.directory)) {
    if (auto made = files_.CreateDirectory(shot.directory); !made)
      return fail("cannot create its directory: " + made.ErrorText());
  }
  if (auto written = files_.WriteAllBytes(shot.path, *png); !written)
    return fail("cannot write: " + written.ErrorText());
  std::lock_guard lock(mutex_);
  written_[shot.path] = shot.bitmap;
}

}  // namespace trivium

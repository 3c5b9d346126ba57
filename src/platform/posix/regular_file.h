#pragma once
// Whole-file reads of what the game keeps in its own directories (the preference store,
// cached pictures, screenshots). Anyone can put something else under those names: a FIFO
// would block the read forever and a link to /dev/zero would never end, so only a regular
// file is read, and only up to a cap that the caller names.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "core/result.h"

namespace trivium {

// The bytes of `path`, or an error that says what is wrong with it (not there, not a
// regular file after links are followed, larger than maxBytes) without naming the path,
// which every caller puts in its own words.
Result<std::vector<std::uint8_t>> ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

// A regular file mapped read-only, for one that is kept for the whole run and read in parts
// (a font): its pages come from the page cache as they are first touched, and every process
// that maps it shares them, where a read copies the whole file into fresh memory first. The
// same rules as ReadRegularFile; where the system cannot map the file, it is read instead.
class MappedFile {
 public:
  static Result<MappedFile> Open(const std::filesystem::path& path, std::size_t maxBytes);

  MappedFile() = default;
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();

  const std::uint8_t* Data() const { return mapped_ ? static_cast<const std::uint8_t*>(mapped_) : copy_.data(); }
  std::size_t Size() const { return mapped_ ? size_ : copy_.size(); }
  bool Empty() const { return Size() == 0; }

 private:
  void* mapped_ = nullptr;
  std::size_t size_ = 0;
  std::vector<std::uint8_t> copy_;  // the bytes read, where no mapping could be made
};

}  // namespace trivium

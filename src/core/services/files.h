#pragma once
// The file system as the game sees it: the temporary cache directory and whole-file
// reads and writes.
#include <cstdint>
#include <string>
#include <vector>

#include "core/result.h"

namespace trivium {

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual std::string TemporaryCachePath() const = 0;  // absolute, no trailing separator
  virtual bool Exists(const std::string& path) const = 0;
  virtual Result<std::vector<std::uint8_t>> ReadAllBytes(const std::string& path) const = 0;
  // Replaces the file; written to a temp file and renamed, so a reader never sees half.
  virtual Result<void> WriteAllBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) = 0;
  virtual Result<void> Delete(const std::string& path) = 0;
  virtual bool DirectoryExists(const std::string& path) const = 0;
  virtual Result<void> CreateDirectory(const std::string& path) = 0;
};

}  // namespace trivium

#pragma once
#include <cstddef>
#include <filesystem>

#include "core/services/files.h"

namespace trivium {

// The largest file the game reads back from its cache (a picture or a screenshot): the
// same bound as a download, since every cached picture was one.
inline constexpr std::size_t kMaxCacheFileBytes = std::size_t{64} << 20;

// The real disk, with the cache directory given. Reads take regular files only, up to
// kMaxCacheFileBytes: whatever else sits under a cache name is an error, never a hang.
class DiskFileSystem final : public FileSystem {
 public:
  explicit DiskFileSystem(std::filesystem::path cacheDir);
  std::string TemporaryCachePath() const override;
  bool Exists(const std::string& path) const override;
  Result<std::vector<std::uint8_t>> ReadAllBytes(const std::string& path) const override;
  Result<void> WriteAllBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) override;
  Result<void> Delete(const std::string& path) override;
  bool DirectoryExists(const std::string& path) const override;
  Result<void> CreateDirectory(const std::string& path) override;

 private:
  std::filesystem::path cacheDir_;
};

}  // namespace trivium

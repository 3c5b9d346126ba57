#pragma once
#include <filesystem>

#include "core/services/files.h"

namespace trivium {

// The real disk, with the cache directory given.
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

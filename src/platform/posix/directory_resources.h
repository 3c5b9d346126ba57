#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/log.h"
#include "core/services/resources.h"
#include "core/types.h"

namespace trivium {

class ImageCodec;

// Resources in a directory on disk. Extensions tried in order for each kind.
class DirectoryResources final : public Resources {
 public:
  DirectoryResources(std::filesystem::path root, ImageCodec& images, Log& log);
  std::optional<std::string> ReadText(const std::string& path) override;
  std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& path) override;
  SpritePtr LoadPicture(const std::string& path) override;
  SoundClipPtr LoadSound(const std::string& path) override;
  std::optional<std::filesystem::path> Locate(const std::string& path) override;
  const std::filesystem::path& Root() const { return root_; }

 private:
  std::optional<std::filesystem::path> Find(const std::string& path, const std::vector<std::string>& extensions);
  std::filesystem::path root_;
  ImageCodec& images_;
  Log& log_;
  std::vector<std::pair<std::string, SpritePtr>> pictures_;
  std::vector<std::pair<std::string, SoundClipPtr>> sounds_;
};

}  // namespace trivium

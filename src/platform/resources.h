#pragma once
// The app's read-only resources, rooted at assets/ and addressed by path without
// extension ("banks/science", "Images/flag_fr"). A path that would leave the root
// (absolute, or with "..") is refused and logged.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/types.h"

namespace trivium {

class ImageCodec;

class Resources {
 public:
  virtual ~Resources() = default;
  virtual std::optional<std::string> ReadText(const std::string& path) = 0;
  virtual std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& path) = 0;
  // Decoded and cached by path; null when missing or undecodable.
  virtual PicturePtr LoadPicture(const std::string& path) = 0;
  virtual SoundClipPtr LoadSound(const std::string& path) = 0;
  // The file that a path resolves to (for the bank tool and tests), if any.
  virtual std::optional<std::filesystem::path> Locate(const std::string& path) = 0;
};

// Resources in a directory on disk. Extensions tried in order for each kind.
class DirectoryResources final : public Resources {
 public:
  DirectoryResources(std::filesystem::path root, ImageCodec& images, Log& log);
  std::optional<std::string> ReadText(const std::string& path) override;
  std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& path) override;
  PicturePtr LoadPicture(const std::string& path) override;
  SoundClipPtr LoadSound(const std::string& path) override;
  std::optional<std::filesystem::path> Locate(const std::string& path) override;
  const std::filesystem::path& Root() const { return root_; }

 private:
  std::optional<std::filesystem::path> Find(const std::string& path, const std::vector<std::string>& extensions);
  std::filesystem::path root_;
  ImageCodec& images_;
  Log& log_;
  std::vector<std::pair<std::string, PicturePtr>> pictures_;
  std::vector<std::pair<std::string, SoundClipPtr>> sounds_;
};

// True when path stays inside the root: relative, no "..", no root name.
bool IsConfinedResourcePath(const std::string& path);

}  // namespace trivium

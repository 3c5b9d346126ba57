#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/log.h"
#include "core/picture_lru.h"
#include "core/services/resources.h"
#include "core/types.h"

namespace trivium {

class ImageCodec;

// The decoded pictures the loader keeps by path beyond those in use: a few screens' worth.
inline constexpr std::size_t kPictureCacheBytes = std::size_t{32} << 20;

// Resources in a directory on disk. Extensions tried in order for each kind. A picture is
// decoded when its pixels are first needed; decoded pictures are kept within
// kPictureCacheBytes, least recently used first out; one that is shown (held by a picture
// element or the game) is never let go. The codec must decode on any thread (the worker's).
class DirectoryResources final : public Resources {
 public:
  DirectoryResources(std::filesystem::path root, ImageCodec& images, Log& log);
  std::optional<std::string> ReadText(const std::string& path) override;
  // The file is found here and read by the returned function, on whichever thread runs it.
  DeferredTextRead ReadTextLater(const std::string& path) override;
  std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& path) override;
  SpritePtr LoadPicture(const std::string& path) override;
  SoundClipPtr LoadSound(const std::string& path) override;
  std::optional<std::filesystem::path> Locate(const std::string& path) override;
  const std::filesystem::path& Root() const { return root_; }
  // The decoded pictures the loader keeps, for benchmarks and tests.
  std::size_t PictureBytes() const { return pictures_.Bytes(); }
  std::size_t PictureCount() const { return pictures_.Count(); }

 private:
  std::optional<std::filesystem::path> Find(const std::string& path, const std::vector<std::string>& extensions);
  std::filesystem::path root_;
  std::filesystem::path canonicalRoot_;  // found at the first look
  ImageCodec& images_;
  Log& log_;
  PictureLru pictures_{kPictureCacheBytes};
  std::vector<std::pair<std::string, SoundClipPtr>> sounds_;
};

}  // namespace trivium

#pragma once
// The app's read-only resources, rooted at assets/ and addressed by path without
// extension ("banks/science", "Images/flag_fr"). A path that would leave the root
// (absolute, or with "..") is refused and logged.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/types.h"

namespace trivium {

class Resources {
 public:
  virtual ~Resources() = default;
  virtual std::optional<std::string> ReadText(const std::string& path) = 0;
  virtual std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& path) = 0;
  // Decoded and cached by path; null when missing or undecodable.
  virtual SpritePtr LoadPicture(const std::string& path) = 0;
  virtual SoundClipPtr LoadSound(const std::string& path) = 0;
  // The file that a path resolves to (for the bank tool and tests), if any.
  virtual std::optional<std::filesystem::path> Locate(const std::string& path) = 0;
};

// True when path stays inside the root: relative, no "..", no root name.
bool IsConfinedResourcePath(const std::string& path);

}  // namespace trivium

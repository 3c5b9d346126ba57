#pragma once
// The app's read-only resources, rooted at assets/ and addressed by path without
// extension ("banks/science", "Images/flag_fr"). A path that would leave the root
// (absolute, or with "..") is refused and logged.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/types.h"

namespace trivium {

// A text read that may run on another thread (the worker): it touches no state of the
// resources, and gives nothing when the text cannot be read.
using DeferredTextRead = std::function<std::optional<std::string>()>;

class Resources {
 public:
  virtual ~Resources() = default;
  virtual std::optional<std::string> ReadText(const std::string& path) = 0;
  // ReadText in two steps: what needs the resources (finding the file, refusing a path
  // that leaves them, with its log line) happens here; the returned read, which may run
  // on another thread, reads the file. Unless a backend does better, the text is read here
  // and the read hands it over.
  virtual DeferredTextRead ReadTextLater(const std::string& path) {
    return [text = ReadText(path)]() mutable { return std::move(text); };
  }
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

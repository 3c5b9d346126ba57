#include "platform/posix/directory_resources.h"

#include "core/lazy_files.h"

#include <fstream>
#include <system_error>

#include "core/lazy_pixels.h"
#include "core/services/image.h"

namespace trivium {
namespace {

const std::vector<std::string> kTextExtensions = {".xml", ".txt", ".json"};
const std::vector<std::string> kPictureExtensions = {".png", ".jpg", ".jpeg", ".gif", ".webp", ".bmp"};
const std::vector<std::string> kSoundExtensions = {".wav", ".ogg"};

// The order settles which file wins when names collide: with both a.txt and a.png present,
// ReadBytes("a") returns the text file.
std::vector<std::string> AllExtensions() {
  std::vector<std::string> all = kTextExtensions;
  all.insert(all.end(), kPictureExtensions.begin(), kPictureExtensions.end());
  all.insert(all.end(), kSoundExtensions.begin(), kSoundExtensions.end());
  return all;
}

std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& file) {
  LazyFiles::Ensure(file.string());  // a file the page left out of its download comes now
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamoff size = in.tellg();
  if (size < 0) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.seekg(0);
  if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
  return bytes;
}

// True when `inner` (canonical) lies inside `root` (canonical).
bool Inside(const std::filesystem::path& root, const std::filesystem::path& inner) {
  // Compares whole components, not characters: /data/res holds /data/res/a but not /data/res2/a,
  // which a string prefix test would let through.
  auto r = root.begin();
  auto i = inner.begin();
  for (; r != root.end(); ++r, ++i) {
    if (r->empty()) continue;  // a trailing separator on the root
    if (i == inner.end() || *r != *i) return false;
  }
  return true;
}

}  // namespace

DirectoryResources::DirectoryResources(std::filesystem::path root, ImageCodec& images, Log& log)
    : root_(std::move(root)), images_(images), log_(log) {}

std::optional<std::filesystem::path> DirectoryResources::Find(const std::string& path,
                                                              const std::vector<std::string>& extensions) {
  if (!IsConfinedResourcePath(path)) {
    log_.Warning("resource path refused, it would leave the resources: \"" + path + "\"");
    return std::nullopt;
  }
  std::error_code ec;
  // The root's real path once found: resolving it is a system call per folder of it, and a
  // scene asks for dozens of resources.
  if (canonicalRoot_.empty()) {
    canonicalRoot_ = std::filesystem::canonical(root_, ec);
    if (ec) {
      canonicalRoot_.clear();
      return std::nullopt;  // no resource directory at all
    }
  }
  const std::filesystem::path& root = canonicalRoot_;

  std::vector<std::filesystem::path> candidates;
  for (const auto& ext : extensions) candidates.push_back(root_ / (path + ext));
  // Lenient with a path that already names its extension.
  std::string given = std::filesystem::path(path).extension().string();
  for (const auto& ext : extensions) {
    if (ext == given) candidates.push_back(root_ / path);
  }

  for (const auto& candidate : candidates) {
    // A file the build left out of its first download is there as far as the game goes:
    // the build's own list names it, inside the root, and its first read fetches it.
    if (LazyFiles::Listed(candidate.string())) return candidate;
    if (!std::filesystem::is_regular_file(candidate, ec)) continue;
    std::filesystem::path real = std::filesystem::canonical(candidate, ec);
    if (ec) continue;
    if (!Inside(root, real)) {
      log_.Warning("resource path refused, it leads out of the resources through a link: \"" + path + "\"");
      return std::nullopt;
    }
    return candidate;
  }
  return std::nullopt;
}

std::optional<std::string> DirectoryResources::ReadText(const std::string& path) {
  auto file = Find(path, kTextExtensions);
  if (!file) return std::nullopt;
  auto bytes = ReadFile(*file);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

DeferredTextRead DirectoryResources::ReadTextLater(const std::string& path) {
  auto file = Find(path, kTextExtensions);
  if (!file) return [] { return std::optional<std::string>(); };
  // The function owns a copy of the path and holds nothing of the loader, so it can run after the
  // loader is gone.
  return [file = *file]() -> std::optional<std::string> {
    auto bytes = ReadFile(file);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
  };
}

std::optional<std::vector<std::uint8_t>> DirectoryResources::ReadBytes(const std::string& path) {
  auto file = Find(path, AllExtensions());
  if (!file) return std::nullopt;
  return ReadFile(*file);
}

SpritePtr DirectoryResources::LoadPicture(const std::string& path) {
  if (SpritePtr kept = pictures_.Find(path)) return kept;
  auto file = Find(path, kPictureExtensions);
  if (!file) return nullptr;
  // Found now, read and decoded when first drawn (or on the worker when the game asks
  // ahead): a scene names far more pictures than its first screen shows.
  auto picture = std::make_shared<Sprite>();
  picture->name = path;
  // The first function refers to the codec and the second to the log, so both must outlive the
  // pictures handed out.
  picture->lazy = std::make_shared<LazyPixels>(
      [file = *file, &images = images_]() -> Result<Bitmap> {
        auto bytes = ReadFile(file);
        if (!bytes) return MakeError("the file cannot be read");
        return images.Decode(*bytes);
      },
      [path, &log = log_](const std::string& reason) {
        log.Warning("resource picture \"" + path + "\" cannot be decoded: " + reason);
      });
  pictures_.Keep(path, picture);
  return picture;
}

SoundClipPtr DirectoryResources::LoadSound(const std::string& path) {
  // Entries are never dropped, so a clip once found lives as long as the loader.
  for (const auto& [name, sound] : sounds_) {
    if (name == path) return sound;
  }
  auto file = Find(path, kSoundExtensions);
  if (!file) return nullptr;
  auto clip = std::make_shared<SoundClip>();
  clip->name = path;
  clip->read = [file = *file] { return ReadFile(file); };
  sounds_.emplace_back(path, clip);
  return clip;
}

std::optional<std::filesystem::path> DirectoryResources::Locate(const std::string& path) {
  return Find(path, AllExtensions());
}

}  // namespace trivium

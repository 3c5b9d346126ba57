/*
 * Serves resources that a test has registered in memory and falls back to a directory on disk once
 * a root has been set. Registered entries are looked up first, by their exact path, so they hide a
 * file of the same name. Without a root, an unregistered path simply yields nothing.
 */
#include "support/sim/sim_host.h"

namespace trivium::sim {

void SimResources::SetRoot(std::filesystem::path root) {
  disk_ = std::make_unique<DirectoryResources>(std::move(root), images_, log_);
}

// Adding the same path again replaces the earlier text.
void SimResources::AddText(const std::string& path, std::string text) { texts_[path] = std::move(text); }

void SimResources::AddPicture(const std::string& path, int width, int height) {
  auto bitmap = std::make_shared<Bitmap>();
  bitmap->width = width;
  bitmap->height = height;
  // All zeros, so the picture has a size but is fully transparent.
  bitmap->rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  auto picture = std::make_shared<Sprite>();
  picture->name = path;
  picture->bitmap = std::move(bitmap);
  pictures_[path] = std::move(picture);
}

void SimResources::AddSound(const std::string& path) {
  auto clip = std::make_shared<SoundClip>();
  clip->name = path;
  sounds_[path] = std::move(clip);
}

std::optional<std::string> SimResources::ReadText(const std::string& path) {
  if (auto it = texts_.find(path); it != texts_.end()) return it->second;
  if (disk_) return disk_->ReadText(path);
  // Reached only without a root; otherwise the path has already been handed to the directory.
  if (!IsConfinedResourcePath(path))
    log_.Warning("resource path refused, it would leave the resources: \"" + path + "\"");
  return std::nullopt;
}

DeferredTextRead SimResources::ReadTextLater(const std::string& path) {
  // A registered text must not go to the directory, which does not know it, so it takes the base
  // class's route.
  if (texts_.count(path) == 0 && disk_) return disk_->ReadTextLater(path);
  return Resources::ReadTextLater(path);
}

std::optional<std::vector<std::uint8_t>> SimResources::ReadBytes(const std::string& path) {
  // A path registered both as text and as sound gives the text. Registered pictures are not
  // consulted here, so their paths go on to the directory.
  if (auto it = texts_.find(path); it != texts_.end())
    return std::vector<std::uint8_t>(it->second.begin(), it->second.end());
  if (auto it = sounds_.find(path); it != sounds_.end()) return it->second->bytes;
  if (disk_) return disk_->ReadBytes(path);
  return std::nullopt;
}

SpritePtr SimResources::LoadPicture(const std::string& path) {
  if (auto it = pictures_.find(path); it != pictures_.end()) return it->second;
  if (disk_) return disk_->LoadPicture(path);
  return nullptr;
}

SoundClipPtr SimResources::LoadSound(const std::string& path) {
  if (auto it = sounds_.find(path); it != sounds_.end()) return it->second;
  if (disk_) return disk_->LoadSound(path);
  return nullptr;
}

std::optional<std::filesystem::path> SimResources::Locate(const std::string& path) {
  // Registered entries have no file, so only the directory can answer.
  if (disk_) return disk_->Locate(path);
  return std::nullopt;
}

}  // namespace trivium::sim

#include "core/picture_lru.h"

#include <iterator>
#include <utility>

namespace trivium {
namespace {

std::size_t BytesOf(const Sprite& picture) { return picture.bitmap ? picture.bitmap->rgba.size() : 0; }

}  // namespace

SpritePtr PictureLru::Find(const std::string& path) {
  auto it = byPath_.find(path);
  if (it == byPath_.end()) return nullptr;
  entries_.splice(entries_.begin(), entries_, it->second);
  return it->second->picture;
}

void PictureLru::Keep(const std::string& path, SpritePtr picture) {
  if (!picture) return;
  if (auto it = byPath_.find(path); it != byPath_.end()) {
    bytes_ -= it->second->bytes;
    entries_.erase(it->second);
    byPath_.erase(it);
  }
  const std::size_t bytes = BytesOf(*picture);
  entries_.push_front(Entry{path, std::move(picture), bytes});
  byPath_[path] = entries_.begin();
  bytes_ += bytes;
  Trim();
}

void PictureLru::Trim() {
  // From the least recently used end; the picture just kept, at the front, is the one
  // its caller is about to show, so it never goes.
  if (entries_.empty()) return;
  const auto newest = entries_.begin();
  for (auto it = entries_.end(); bytes_ > budget_ && it != std::next(newest);) {
    --it;
    if (it->picture.use_count() > 1) continue;  // on screen or kept by the game
    bytes_ -= it->bytes;
    byPath_.erase(it->path);
    it = entries_.erase(it);
  }
}

}  // namespace trivium

#include "core/picture_lru.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "core/lazy_pixels.h"

namespace trivium {
namespace {

std::size_t BytesOf(const Sprite& picture) {
  if (picture.bitmap) return picture.bitmap->rgba.size();
  return picture.lazy ? picture.lazy->Bytes() : 0;
}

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
    entries_.erase(it->second);
    byPath_.erase(it);
  }
  entries_.push_front(Entry{path, std::move(picture)});
  byPath_[path] = entries_.begin();
  Trim();
}

std::size_t PictureLru::Bytes() const {
  std::size_t bytes = 0;
  for (const Entry& entry : entries_) bytes += BytesOf(*entry.picture);
  return bytes;
}

void PictureLru::Trim() {
  // From the least recently used end; the picture just kept, at the front, is the one
  // its caller is about to show, so it never goes.
  if (entries_.empty()) return;
  std::size_t bytes = Bytes();
  const auto newest = entries_.begin();
  for (auto it = entries_.end(); bytes > budget_ && it != std::next(newest);) {
    --it;
    if (it->picture.use_count() > 1) continue;        // on screen or kept by the game
    bytes -= std::min(bytes, BytesOf(*it->picture));  // a decode may have finished since
    byPath_.erase(it->path);
    it = entries_.erase(it);
  }
}

}  // namespace trivium

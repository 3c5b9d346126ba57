#pragma once
// Decoded pictures kept by path within a byte budget. The least recently used picture
// goes first, but only one that nobody else holds: a picture that an element shows (or
// that game code keeps) stays, whatever the budget says, and is found again by path.
// A picture decoded when first needed counts its pixels from then on.
#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>

#include "core/types.h"

namespace trivium {

class PictureLru {
 public:
  explicit PictureLru(std::size_t budgetBytes) : budget_(budgetBytes) {}

  // The picture at path, now the most recently used; null when it is not kept.
  SpritePtr Find(const std::string& path);
  // Keeps a freshly decoded picture, then trims to the budget.
  void Keep(const std::string& path, SpritePtr picture);

  std::size_t Bytes() const;
  std::size_t Count() const { return entries_.size(); }

 private:
  struct Entry {
    std::string path;
    SpritePtr picture;
  };
  void Trim();

  std::size_t budget_;
  std::list<Entry> entries_;  // most recently used first
  std::unordered_map<std::string, std::list<Entry>::iterator> byPath_;
};

}  // namespace trivium

#pragma once
// The files a build leaves out of its first download and fetches when the game first reads
// one: the page leaves out what most visits never need (the large fall-back font, the
// flags' and landmarks' pictures, the menu music, the avatars), so a first visit is quick
// on a phone. A desktop build leaves nothing out: the list is empty and these do nothing.
// The fetch blocks the frame that first reads the file, as the desktop's read of it does.
#include <functional>
#include <set>
#include <string>

namespace trivium {

class LazyFiles {
 public:
  // Fetches one file to where the game reads it; false when it could not.
  using Fetch = std::function<bool(const std::string& file)>;
  // The left-out files by the paths the game reads them at, and how to fetch one. Set once,
  // before the game starts.
  static void Use(std::set<std::string> files, Fetch fetch);
  // A file of the game's data that is left out, fetched yet or not.
  static bool Listed(const std::string& file);
  // Fetches a listed file that is not fetched yet (once, whatever comes of it).
  static void Ensure(const std::string& file);
};

}  // namespace trivium

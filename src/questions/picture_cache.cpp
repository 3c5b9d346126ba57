/*
 * Chooses the cache file of a link: the path from PictureCachePath if it passes the directory
 * check, else a name made from a hash of the link alone.
 */
#include "questions/picture_cache.h"

#include <cstdio>

#include "questions/cache_name.h"

namespace trivium {
namespace {

// With dir "/c", nameStart is 3: "/c/ab" passes, "/c/" has no name and "/c/a/b" has a further
// slash.
bool NamesAFileDirectlyIn(std::string_view path, std::string_view dir) {
  const std::size_t nameStart = dir.size() + 1;
  // This test also makes the index path[dir.size()] below valid.
  if (path.size() <= nameStart) return false;  // no name left after the directory
  if (path.compare(0, dir.size(), dir) != 0 || path[dir.size()] != '/') return false;
  return path.find('/', nameStart) == std::string_view::npos;
}

}  // namespace

std::string PictureCacheFile(std::string_view cacheDir, std::string_view link) {
  std::string path = PictureCachePath(cacheDir, link);
  if (NamesAFileDirectlyIn(path, cacheDir)) return path;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(StableHash64(link)));
  std::string file(cacheDir);
  file += "/link-";
  file += hex;
  return file;
}

}  // namespace trivium

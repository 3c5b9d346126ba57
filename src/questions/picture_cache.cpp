#include "questions/picture_cache.h"

#include "questions/cache_name.h"

namespace trivium {

std::optional<std::string> PictureCacheFile(std::string_view cacheDir, std::string_view link) {
  std::string path = PictureCachePath(cacheDir, link);
  const std::size_t nameStart = cacheDir.size() + 1;
  if (path.size() <= nameStart) return std::nullopt;  // no name left after the directory
  if (path.compare(0, cacheDir.size(), cacheDir) != 0 || path[cacheDir.size()] != '/') return std::nullopt;
  if (path.find('/', nameStart) != std::string::npos) return std::nullopt;
  return path;
}

}  // namespace trivium

#pragma once
// The cache file of a picture link, as both the pre-cache and the question presentation
// use it: the path of PictureCachePath, but only when it names a file directly inside the
// cache directory. A cache directory longer than the path bound would otherwise have the
// cut path end inside the directory's own name, and the file land somewhere above it.
#include <optional>
#include <string>
#include <string_view>

namespace trivium {

std::optional<std::string> PictureCacheFile(std::string_view cacheDir, std::string_view link);

}  // namespace trivium

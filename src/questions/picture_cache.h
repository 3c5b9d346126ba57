#pragma once
// The cache file of a picture link, as both the pre-cache and the question presentation
// use it. It is the path of PictureCachePath wherever that names a file directly inside
// the cache directory. A directory so long that the cut path would end inside its own
// name (about 134 characters or more) leaves the rule no room: the file is then named
// "link-" and 16 hex digits of a stable hash of the link, in the same directory, so a
// picture category plays from any directory the system allows. '-' is not a Base64
// character, so such a name never meets one of the rule's names.
#include <string>
#include <string_view>

namespace trivium {

std::string PictureCacheFile(std::string_view cacheDir, std::string_view link);

}  // namespace trivium

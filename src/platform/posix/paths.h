#pragma once
// Where the game keeps its files: XDG data and cache directories, resolved by the game
// itself (an unset, empty or relative XDG_* variable means its default), or everything
// under --data-dir.
#include <filesystem>
#include <optional>

namespace trivium {

struct DataPaths {
  std::filesystem::path prefsFile;  // .../trivium/prefs.json
  std::filesystem::path cacheDir;   // .../trivium (the temporary cache directory)
};

// dataDir given: prefs at dataDir/prefs.json, cache at dataDir/cache.
DataPaths ResolveDataPaths(const std::optional<std::filesystem::path>& dataDir);
std::filesystem::path XdgDir(const char* variable, const char* homeFallback);  // e.g. "XDG_DATA_HOME", ".local/share"

}  // namespace trivium

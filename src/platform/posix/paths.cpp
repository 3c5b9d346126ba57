#include "platform/posix/paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

// The XDG rules say a variable that is unset, empty or not absolute is to be ignored, so a
// stray relative value can never scatter the player's files into the working directory.

namespace trivium {
namespace {

std::filesystem::path HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home && *home) {
    std::filesystem::path p(home);
    if (p.is_absolute()) return p;
  }
  // No usable $HOME (a service account, a stripped environment): ask the password database.
  if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir) {
    std::filesystem::path p(entry->pw_dir);
    if (p.is_absolute()) return p;
  }
  std::error_code ec;
  std::filesystem::path cwd = std::filesystem::current_path(ec);
  return ec ? std::filesystem::path("/tmp") : cwd;
}

}  // namespace

std::filesystem::path XdgDir(const char* variable, const char* homeFallback) {
  if (const char* value = std::getenv(variable); value && *value) {
    std::filesystem::path p(value);
    if (p.is_absolute()) return p;
  }
  return HomeDirectory() / homeFallback;
}

DataPaths ResolveDataPaths(const std::optional<std::filesystem::path>& dataDir) {
  if (dataDir && !dataDir->empty()) {
    std::error_code ec;
    std::filesystem::path root = std::filesystem::absolute(*dataDir, ec);
    if (ec) root = *dataDir;
    return DataPaths{root / "prefs.json", root / "cache"};
  }
  return DataPaths{XdgDir("XDG_DATA_HOME", ".local/share") / "trivium" / "prefs.json",
                   XdgDir("XDG_CACHE_HOME", ".cache") / "trivium"};
}

}  // namespace trivium

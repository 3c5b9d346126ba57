#include "core/services/resources.h"

#include <filesystem>

namespace trivium {

bool IsConfinedResourcePath(const std::string& path) {
  if (path.empty()) return false;
  // A NUL would cut the name short at the system call; a backslash is a separator on the
  // other platforms the game is meant for.
  if (path.find('\0') != std::string::npos || path.find('\\') != std::string::npos) return false;
  std::filesystem::path p(path);
  if (p.has_root_name() || p.has_root_directory() || p.is_absolute()) return false;
  for (const auto& part : p) {
    if (part == "..") return false;
  }
  return true;
}

}  // namespace trivium

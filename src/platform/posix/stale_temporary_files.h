#pragma once
// A save writes "<name>.tmp-<pid>" beside its file and renames it into place; a kill in
// between leaves the temporary file behind for good. The next start removes those of
// processes that no longer run (a second game running beside this one keeps its own).
#include <cstddef>
#include <filesystem>

#include "core/log.h"

namespace trivium {

// Removes the regular files in dir (not below it) named "*.tmp-<pid>" whose process is
// gone; returns how many. A missing or unreadable directory removes nothing.
std::size_t RemoveStaleTemporaryFiles(const std::filesystem::path& dir, Log& log);

}  // namespace trivium

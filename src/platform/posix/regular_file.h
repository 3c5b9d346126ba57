#pragma once
// Whole-file reads of what the game keeps in its own directories (the preference store,
// cached pictures, screenshots). Anyone can put something else under those names: a FIFO
// would block the read forever and a link to /dev/zero would never end, so only a regular
// file is read, and only up to a cap that the caller names.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "core/result.h"

namespace trivium {

// The bytes of `path`, or an error that says what is wrong with it (not there, not a
// regular file after links are followed, larger than maxBytes) without naming the path,
// which every caller puts in its own words.
Result<std::vector<std::uint8_t>> ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace trivium

#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace trivium::quizbank {

// Far above any real bank (the largest built-in one is a few hundred kilobytes), and low
// enough that a link to /dev/zero or a huge file fails at once instead of filling memory.
inline constexpr std::size_t kMaxBankFileBytes = std::size_t{256} << 20;

// The whole file, or nothing with the reason in why. Only a regular file is read (a FIFO
// would block, a device would never end), and only up to kMaxBankFileBytes.
std::optional<std::string> ReadWholeFile(const std::string& path, std::string& why);

// Writes through a temporary file and a rename, so that a failed write never leaves half
// a bank where a good one was. The target must be a regular file or not exist yet: a
// symbolic link, a device or anything else is refused rather than replaced. "-" writes
// to standard output.
bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string& why);

}  // namespace trivium::quizbank

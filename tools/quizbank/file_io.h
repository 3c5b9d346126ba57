#pragma once
#include <optional>
#include <string>

namespace trivium::quizbank {

// The whole file, or nothing with the reason in why.
std::optional<std::string> ReadWholeFile(const std::string& path, std::string& why);

// Writes through a temporary file and a rename, so that a failed write never leaves half
// a bank where a good one was. "-" writes to standard output.
bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string& why);

}  // namespace trivium::quizbank

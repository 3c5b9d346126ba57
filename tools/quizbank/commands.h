#pragma once
// The three commands of the bank tool. Each returns the exit status: 0 when all is well,
// 1 when the input has problems or is not a bank, 2 when a file cannot be read or written.
#include <optional>
#include <string>
#include <vector>

namespace trivium::quizbank {

inline constexpr int kExitFine = 0;
inline constexpr int kExitProblems = 1;
inline constexpr int kExitUnusable = 2;

int RunDump(const std::string& file);

struct CheckOptions {
  std::vector<std::string> files;
  std::optional<std::string> assetsDir;  // where built-in pictures live, under Images/
  bool warningsAreErrors = false;
  bool requireDifficulty = false;  // every question must carry a <Difficulty>, spread about 40/40/20
};
int RunCheck(const CheckOptions& options);

enum class SourceFormat { OpenTdb, Csv };
int RunConvert(SourceFormat from, const std::string& in, const std::string& out);

}  // namespace trivium::quizbank

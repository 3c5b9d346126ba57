#include "diagnostics.h"

#include <cstdio>
#include <string>

namespace trivium::quizbank {

void Diagnostics::Error(std::string_view file, std::size_t line, std::size_t column, std::string_view message) {
  ++errors_;
  Print(file, line, column, "error", message);
}

void Diagnostics::Warning(std::string_view file, std::size_t line, std::size_t column, std::string_view message) {
  ++warnings_;
  Print(file, line, column, "warning", message);
}

void Diagnostics::Warning(std::string_view file, std::size_t line, std::size_t column, std::string_view message,
                          std::string_view kind) {
  auto found = repeats_.find(kind);
  if (found == repeats_.end()) found = repeats_.emplace(std::string(kind), Repeats{std::string(file)}).first;
  Repeats& repeats = found->second;
  if (repeats.printed < kMaxWarningsOfAKind) {
    ++repeats.printed;
    Warning(file, line, column, message);
    return;
  }
  ++warnings_;
  ++repeats.unprinted;
}

void Diagnostics::SumUp() {
  for (auto& [kind, repeats] : repeats_) {
    if (repeats.unprinted == 0) continue;
    const std::string message = "... and " + std::to_string(repeats.unprinted) + " more like this (" + kind + ")";
    Print(repeats.file, 0, 0, "warning", message);
    repeats.unprinted = 0;
  }
}

void Diagnostics::Print(std::string_view file, std::size_t line, std::size_t column, std::string_view kind,
                        std::string_view message) {
  std::string location(file);
  if (line) location += std::string(":") + std::to_string(line);
  // A column means nothing without a line, so 12 and 7 give "file:12:7" but 0 and 7 give just
  // "file".
  if (line && column) location += std::string(":") + std::to_string(column);
  std::fprintf(stderr, "%s: %.*s: %.*s\n", location.c_str(), static_cast<int>(kind.size()), kind.data(),
               static_cast<int>(message.size()), message.data());
}

}  // namespace trivium::quizbank

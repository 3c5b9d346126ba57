#include "core/log.h"

#include <cstdio>

namespace trivium {

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

void StderrLog::Write(LogLevel level, std::string_view message) {
  std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()), message.data());
}

void CaptureLog::Write(LogLevel level, std::string_view message) {
  lines_.push_back({level, std::string(message)});
  if (forward_) forward_->Write(level, message);
}

bool CaptureLog::Contains(std::string_view message) const { return Count(message) > 0; }

int CaptureLog::Count(std::string_view message) const {
  int n = 0;
  for (const auto& line : lines_) {
    if (line.message == message) ++n;
  }
  return n;
}

}  // namespace trivium

#pragma once
// The debug log. Game code writes info, warning and error lines; the desktop host
// prints them on stderr, the runner as JSON lines, tests capture them.
#include <string>
#include <string_view>
#include <vector>

namespace trivium {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);  // "info", "warning", "error"

class Log {
 public:
  virtual ~Log() = default;
  virtual void Write(LogLevel level, std::string_view message) = 0;

  void Info(std::string_view message) { Write(LogLevel::Info, message); }
  void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  void Error(std::string_view message) { Write(LogLevel::Error, message); }
};

// Prints "[info] message" lines on stderr.
class StderrLog final : public Log {
 public:
  void Write(LogLevel level, std::string_view message) override;
};

// Keeps every line, for tests; optionally forwards to another log.
class CaptureLog final : public Log {
 public:
  struct Line {
    LogLevel level;
    std::string message;
  };
  explicit CaptureLog(Log* forward = nullptr) : forward_(forward) {}
  void Write(LogLevel level, std::string_view message) override;
  const std::vector<Line>& Lines() const { return lines_; }
  bool Contains(std::string_view message) const;
  int Count(std::string_view message) const;
  void Clear() { lines_.clear(); }

 private:
  Log* forward_;
  std::vector<Line> lines_;
};

}  // namespace trivium

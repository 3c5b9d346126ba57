#pragma once
// The debug log. Game code writes info, warning and error lines; the desktop host
// prints them on stderr, the runner as JSON lines, tests capture them.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace trivium {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);  // "info", "warning", "error"

// The longest line the log keeps. Longer ones keep their start and their end (where the
// reason of a failure usually stands) around a note of how much was cut.
inline constexpr std::size_t kMaxLogLine = 1024;

// The text with what could be a secret of an address replaced by "***": the whole user-info
// of every address, as curl would send it ("https://***@host/"), also without a scheme
// ("***@host") and also when a password holds '/', '?' or '#'; and the values of query or
// fragment parameters whose names say key, token, secret, password or auth
// ("?token=***&page=2").
std::string MaskCredentials(std::string_view text);

// What a log line carries of a message: credentials masked, then bounded to kMaxLogLine
// bytes, cut only between UTF-8 sequences.
std::string LogLineOf(std::string_view message);

class Log {
 public:
  virtual ~Log() = default;
  // Receives lines as LogLineOf makes them; game code writes through the three below.
  virtual void Write(LogLevel level, std::string_view message) = 0;

  void Info(std::string_view message) { Write(LogLevel::Info, LogLineOf(message)); }
  void Warning(std::string_view message) { Write(LogLevel::Warning, LogLineOf(message)); }
  void Error(std::string_view message) { Write(LogLevel::Error, LogLineOf(message)); }
};

// Prints "[warning] message" lines on stderr: those of `least` and above (a player's
// terminal gets warnings and errors; --verbose asks for the info lines too).
class StderrLog final : public Log {
 public:
  explicit StderrLog(LogLevel least = LogLevel::Info) : least_(least) {}
  void Write(LogLevel level, std::string_view message) override;
  void SetLeast(LogLevel least) { least_ = least; }

 private:
  LogLevel least_;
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

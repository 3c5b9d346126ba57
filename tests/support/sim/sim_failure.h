#pragma once
// How the simulation host reports a misuse or a wait that can never end: through one
// handler, which the test support binds to GoogleTest (a non-fatal failure at the line
// that reported it). Without a handler, as in a benchmark, the message goes to stderr and
// the program stops, so no such failure passes unseen.
//
//   SimFailure() << "Click " << target << ": " << error;
#include <functional>
#include <sstream>
#include <string>

namespace trivium::sim {

// The file and line of a report. std::source_location would do, but Debian's clang (14)
// cannot build it; the two builtins it rests on work in both compilers.
class SourcePlace {
 public:
  static constexpr SourcePlace Current(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE()) {
    return SourcePlace(file, line);
  }
  constexpr const char* file_name() const { return file_; }
  constexpr unsigned line() const { return line_; }

 private:
  constexpr SourcePlace(const char* file, unsigned line) : file_(file), line_(line) {}
  const char* file_;
  unsigned line_;
};

using SimFailureHandler = std::function<void(const std::string& message, const SourcePlace& where)>;

// Replaces the handler; an empty one restores the default.
void SetSimFailureHandler(SimFailureHandler handler);
void ReportSimFailure(const std::string& message, const SourcePlace& where);

// Collects a message and reports it when the statement ends.
class SimFailure {
 public:
  explicit SimFailure(SourcePlace where = SourcePlace::Current()) : where_(where) {}
  SimFailure(const SimFailure&) = delete;
  SimFailure& operator=(const SimFailure&) = delete;
  ~SimFailure() { ReportSimFailure(text_.str(), where_); }

  template <class T>
  SimFailure& operator<<(const T& value) {
    text_ << value;
    return *this;
  }

 private:
  std::ostringstream text_;
  SourcePlace where_;
};

}  // namespace trivium::sim

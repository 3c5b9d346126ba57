#pragma once
// How the simulation host reports a misuse or a wait that can never end: through one
// handler, which the test support binds to GoogleTest (a non-fatal failure at the line
// that reported it). Without a handler, as in a benchmark, the message goes to stderr and
// the program stops, so no such failure passes unseen.
//
//   SimFailure() << "Click " << target << ": " << error;
#include <functional>
#include <source_location>
#include <sstream>
#include <string>

namespace trivium::sim {

using SimFailureHandler = std::function<void(const std::string& message, const std::source_location& where)>;

// Replaces the handler; an empty one restores the default.
void SetSimFailureHandler(SimFailureHandler handler);
void ReportSimFailure(const std::string& message, const std::source_location& where);

// Collects a message and reports it when the statement ends.
class SimFailure {
 public:
  explicit SimFailure(std::source_location where = std::source_location::current()) : where_(where) {}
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
  std::source_location where_;
};

}  // namespace trivium::sim

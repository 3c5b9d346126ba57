#pragma once
// The runner's log: every debug line becomes a JSON line on the runner's output as it
// happens, between the outputs of the commands, so a driving program sees them in order.
#include <ostream>

#include "core/log.h"

namespace trivium {

class JsonLinesLog final : public Log {
 public:
  explicit JsonLinesLog(std::ostream& out) : out_(out) {}
  void Write(LogLevel level, std::string_view message) override;

 private:
  std::ostream& out_;
};

}  // namespace trivium

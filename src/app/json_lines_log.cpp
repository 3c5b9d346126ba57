#include "app/json_lines_log.h"

#include <nlohmann/json.hpp>

namespace trivium {

void JsonLinesLog::Write(LogLevel level, std::string_view message) {
  nlohmann::json line = {{"log", LogLevelName(level)}, {"message", std::string(message)}};
  // Invalid UTF-8 in a message must not end the run: it is replaced, not thrown over.
  out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  out_.flush();
}

}  // namespace trivium

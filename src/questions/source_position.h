#pragma once
// Lines and columns for messages: a line ends at LF, CR LF or a lone CR (as XML counts
// them), and a column counts characters, not bytes, both from 1.
#include <cstddef>
#include <string_view>

namespace trivium {

struct SourcePosition {
  std::size_t line = 1;
  std::size_t column = 1;
};

SourcePosition PositionAt(std::string_view text, std::size_t offset);

}  // namespace trivium

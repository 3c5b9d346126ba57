/*
 * Converts a byte offset into a line and column by scanning from the start of the text, first for
 * line ends and then over the characters of the last line.
 */
#include "questions/source_position.h"

#include <algorithm>

namespace trivium {

SourcePosition PositionAt(std::string_view text, std::size_t offset) {
  // An offset past the end gives the end position.
  offset = std::min(offset, text.size());
  SourcePosition at;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < offset; ++i) {
    const char c = text[i];
    if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
      ++at.line;
      lineStart = i + 1;
    }
  }
  for (std::size_t i = lineStart; i < offset; ++i) {
    // Continuation bytes belong to the character before them.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++at.column;
  }
  return at;
}

}  // namespace trivium

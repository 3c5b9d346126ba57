#include "questions/source_position.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace trivium {
namespace {

bool EndsLine(std::string_view text, std::size_t i) {
  const char c = text[i];
  return c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'));
}

// Line feeds in [from, to), eight bytes at a time: banks run to tens of megabytes and the
// reader counts lines for every question.
std::size_t CountLineFeeds(const char* from, const char* to) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  std::size_t count = 0;
  while (to - from >= 8) {
    std::uint64_t word;
    std::memcpy(&word, from, 8);
    const std::uint64_t x = word ^ (kOnes * '\n');  // zero bytes where there was a line feed
    const std::uint64_t nonZero = (((x & kLow7) + kLow7) | x) & ~kLow7;
    count += 8 - static_cast<std::size_t>(__builtin_popcountll(nonZero));
    from += 8;
  }
  for (; from < to; ++from) count += *from == '\n';
  return count;
}

// Carriage returns not followed by a line feed (old Mac line ends) in [from, to).
std::size_t CountLoneCarriageReturns(std::string_view text, std::size_t from, std::size_t to) {
  std::size_t count = 0;
  const char* base = text.data();
  while (from < to) {
    const void* hit = std::memchr(base + from, '\r', to - from);
    if (!hit) break;
    const std::size_t at = static_cast<const char*>(hit) - base;
    if (EndsLine(text, at)) ++count;
    from = at + 1;
  }
  return count;
}

}  // namespace

SourcePosition PositionAt(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  SourcePosition at;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < offset; ++i) {
    if (EndsLine(text, i)) {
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

std::vector<std::size_t> LinesAt(std::string_view text, const std::vector<std::size_t>& offsets) {
  std::vector<std::size_t> lines;
  lines.reserve(offsets.size());
  const bool hasCarriageReturns = std::memchr(text.data(), '\r', text.size()) != nullptr;
  std::size_t line = 1;
  std::size_t pos = 0;
  for (std::size_t offset : offsets) {
    offset = std::clamp(offset, pos, text.size());
    line += CountLineFeeds(text.data() + pos, text.data() + offset);
    if (hasCarriageReturns) line += CountLoneCarriageReturns(text, pos, offset);
    pos = offset;
    lines.push_back(line);
  }
  return lines;
}

}  // namespace trivium

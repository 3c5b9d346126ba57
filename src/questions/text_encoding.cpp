/*
 * Detects a bank's encoding from its first bytes and yields UTF-8 with the offset where the
 * document starts. DecodeBankText tests the marks in order; marked UTF-16 goes through FromUtf16,
 * which builds new text, while other accepted input is moved along unchanged. On failure the text
 * field stays empty and Fail fills in the reason.
 */
#include "questions/text_encoding.h"

#include <cstdint>
#include <utility>

#include "core/utf8.h"

namespace trivium {
namespace {

bool StartsWith(const std::string& bytes, std::initializer_list<unsigned char> prefix) {
  if (bytes.size() < prefix.size()) return false;
  std::size_t i = 0;
  for (unsigned char b : prefix) {
    if (static_cast<unsigned char>(bytes[i++]) != b) return false;
  }
  return true;
}

DecodedText Fail(std::string decoded, std::string reason) {
  DecodedText result;
  // The size is read before decoded is moved from, so offset marks the end of decodedPrefix.
  result.failure.offset = decoded.size();
  result.failure.reason = std::move(reason);
  result.failure.decodedPrefix = std::move(decoded);
  return result;
}

DecodedText FromUtf16(const std::string& bytes, bool littleEndian) {
  const auto unit = [&](std::size_t i) -> std::uint32_t {
    const auto lo = static_cast<unsigned char>(bytes[littleEndian ? i : i + 1]);
    const auto hi = static_cast<unsigned char>(bytes[littleEndian ? i + 1 : i]);
    return static_cast<std::uint32_t>(hi) << 8 | lo;
  };
  std::string out;
  out.reserve(bytes.size() / 2 + bytes.size() / 8);
  std::size_t i = 2;  // past the byte-order mark
  // Leaves out an odd last byte so that unit() stays within the input: 7 bytes give whole = 6. The
  // leftover is reported only after the loop, so an earlier surrogate error wins. The subtraction
  // needs at least two bytes, which the matched mark guarantees.
  const std::size_t whole = bytes.size() - (bytes.size() - 2) % 2;
  while (i < whole) {
    std::uint32_t cp = unit(i);
    i += 2;
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      // A high surrogate at the very end gets 0 as its partner, which the range test rejects.
      const std::uint32_t next = i < whole ? unit(i) : 0;
      if (next < 0xDC00 || next > 0xDFFF) return Fail(std::move(out), "UTF-16 text has an unpaired high surrogate");
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (next - 0xDC00);
      i += 2;
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
      return Fail(std::move(out), "UTF-16 text has an unpaired low surrogate");
    }
    AppendUtf8(out, cp);
  }
  if (whole != bytes.size())
    return Fail(std::move(out), "UTF-16 text ends in half a character (an odd number of bytes)");
  DecodedText result;
  result.text = Utf8Text{std::move(out), 0, littleEndian ? TextEncoding::Utf16Le : TextEncoding::Utf16Be};
  return result;
}

}  // namespace

const char* TextEncodingName(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8: return "UTF-8";
    case TextEncoding::Utf8WithBom: return "UTF-8 with a byte-order mark";
    case TextEncoding::Utf16Le: return "UTF-16 (little-endian)";
    case TextEncoding::Utf16Be: return "UTF-16 (big-endian)";
  }
  // Reached only by a value outside the enumerators.
  return "UTF-8";
}

DecodedText DecodeBankText(std::string bytes) {
  // UTF-32's marks begin like UTF-16's, so they are told apart first.
  if (StartsWith(bytes, {0xFF, 0xFE, 0x00, 0x00}) || StartsWith(bytes, {0x00, 0x00, 0xFE, 0xFF})) {
    return Fail({}, "UTF-32 text is not supported; save the bank as UTF-8");
  }
  if (StartsWith(bytes, {0xFF, 0xFE})) return FromUtf16(bytes, true);
  if (StartsWith(bytes, {0xFE, 0xFF})) return FromUtf16(bytes, false);
  const bool bom = StartsWith(bytes, {0xEF, 0xBB, 0xBF});
  const std::size_t start = bom ? 3 : 0;
  // A zero in the first two bytes suggests two-byte units: '<' is 3C 00 or 00 3C in UTF-16. Input
  // with fewer than two bytes after the mark skips this test.
  if (bytes.size() >= start + 2 && (bytes[start] == '\0' || bytes[start + 1] == '\0')) {
    return Fail({}, "the text looks like UTF-16 without a byte-order mark; save it as UTF-8, or as UTF-16 with one");
  }
  DecodedText result;
  result.text = Utf8Text{std::move(bytes), start, bom ? TextEncoding::Utf8WithBom : TextEncoding::Utf8};
  return result;
}

}  // namespace trivium

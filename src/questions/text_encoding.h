#pragma once
// Bank files arrive as bytes: UTF-8 with or without a byte-order mark, or UTF-16 with
// one. Everything after this step works on UTF-8 only.
#include <cstddef>
#include <optional>
#include <string>

namespace trivium {

enum class TextEncoding { Utf8, Utf8WithBom, Utf16Le, Utf16Be };

const char* TextEncodingName(TextEncoding encoding);

struct Utf8Text {
  std::string bytes;      // UTF-8; a UTF-8 byte-order mark is kept and skipped by start
  std::size_t start = 0;  // where the document begins
  TextEncoding encoding = TextEncoding::Utf8;
};

struct EncodingFailure {
  std::size_t offset = 0;  // in the UTF-8 text decoded so far, for a line and column
  std::string reason;
  std::string decodedPrefix;  // the UTF-8 text before the failure (UTF-16 input only)
};

// Takes the bytes over (UTF-8 text stays where it is, without a copy) and returns them as
// UTF-8. UTF-8 itself is validated later, by the well-formedness pass that visits every
// byte anyway; here only the byte-order mark is looked at, and UTF-16 is converted, which
// fails on an unpaired surrogate or an odd number of bytes.
struct DecodedText {
  std::optional<Utf8Text> text;
  EncodingFailure failure;
};
DecodedText DecodeBankText(std::string bytes);

}  // namespace trivium

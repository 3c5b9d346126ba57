#pragma once
// pugixml, fast as it is, lets some broken documents through: an unescaped '&', a second
// root, text outside the root, '--' in a comment, control characters, a NUL that ends the
// text early, '<' in an attribute value, duplicate attributes, undeclared prefixes and
// more. This one pass over the text checks everything XML 1.0 and Namespaces in XML ask
// of a document that has no DTD, together with the bank's own hard rules (the root and
// the "correct" values), so that whatever it lets through pugixml reads without surprises.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "questions/text_encoding.h"

namespace trivium {

// Deeper nesting or more attributes than this is refused: a bank needs four levels and one
// attribute, and the limits keep hostile documents from costing unbounded time.
inline constexpr std::size_t kMaxElementDepth = 512;
inline constexpr std::size_t kMaxAttributesPerElement = 512;

struct BankScanNote {
  std::size_t offset = 0;
  std::string message;
};

struct BankScan {
  std::vector<std::size_t> questionOffsets;  // where each "Questions" element starts
  std::vector<BankScanNote> notes;           // legal but suspicious, for the bank tool
};

struct ScanFailure {
  std::size_t offset = 0;
  std::string reason;
};

// xml is UTF-8 without a byte-order mark; encoding says what the bytes came as, which the
// XML declaration, if it names an encoding, must agree with.
std::optional<ScanFailure> ScanQuestionBank(std::string_view xml, TextEncoding encoding, BankScan& scan);

}  // namespace trivium

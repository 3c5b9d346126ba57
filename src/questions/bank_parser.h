#pragma once
// The bank's own XML reader: one pass over the text that checks everything XML 1.0 and
// Namespaces in XML ask of a document without a DTD, and fills the records as it goes.
//
// pugixml was the first choice and is the yardstick, but it lets broken documents through
// (an unescaped '&', a second root, text outside the root, '--' in a comment, control
// characters, a NUL that ends the text early, '<' in an attribute value, duplicate
// attributes, undeclared prefixes, a misplaced declaration, ...), and closing those gaps on
// its tree costs a second pass that left banks reading at about three times pugixml's own
// time. One strict pass does both jobs at pugixml's speed; the tests and the fuzz target
// hold it against pugixml on every document both accept.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "questions/bank_reader.h"
#include "questions/text_encoding.h"

namespace trivium {

// Deeper nesting is refused: a bank needs four levels, and the limit bounds the work and
// memory a hostile document can cost.
inline constexpr std::size_t kMaxElementDepth = 512;

struct ParseFailure {
  std::size_t offset = 0;
  std::string reason;
};

// xml is UTF-8 without a byte-order mark; encoding says what the bytes came as, which an
// encoding named in the XML declaration must agree with. bank is filled as the text is
// read and is only meaningful when nothing failed.
std::optional<ParseFailure> ParseQuestionBank(std::string_view xml, TextEncoding encoding, QuestionBank& bank,
                                              const BankReadOptions& options = {});

}  // namespace trivium

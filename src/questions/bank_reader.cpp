/*
 * Turns a bank's raw bytes into a filled QuestionBank or an error with line and column. The view
 * overload parses UTF-8 in place and passes what looks like UTF-16 to the rvalue overload, which
 * decodes first. Both end in ParseQuestionBank, and Failed turns a failure's offset into a
 * position.
 */
#include "questions/bank_reader.h"

#include <utility>

#include "questions/bank_parser.h"
#include "questions/source_position.h"
#include "questions/text_encoding.h"

namespace trivium {
namespace {

BankRead Failed(std::string_view text, std::size_t offset, std::string reason) {
  const SourcePosition at = PositionAt(text, offset);
  // Only the error is set, so a half-filled bank is dropped.
  BankRead read;
  read.error = {at.line, at.column, std::move(reason)};
  return read;
}

}  // namespace

BankRead ReadQuestionBank(std::string_view bytes, const BankReadOptions& options) {
  // UTF-8 is read where it lies; only UTF-16 needs a converted copy.
  if (bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF'))) {
    return ReadQuestionBank(std::string(bytes), options);
  }
  const bool bom = bytes.substr(0, 3) == "\xEF\xBB\xBF";
  const std::string_view xml = bytes.substr(bom ? 3 : 0);
  // UTF-16 without a mark shows as a NUL here: '<' is 3C 00 or 00 3C.
  if (xml.size() >= 2 && (xml[0] == '\0' || xml[1] == '\0')) return ReadQuestionBank(std::string(bytes), options);
  QuestionBank bank;
  if (auto failure = ParseQuestionBank(xml, bom ? TextEncoding::Utf8WithBom : TextEncoding::Utf8, bank, options)) {
    // The offset counts from after the mark, so it is resolved against xml, not bytes.
    return Failed(xml, failure->offset, std::move(failure->reason));
  }
  BankRead read;
  read.bank = std::move(bank);
  return read;
}

BankRead ReadQuestionBank(std::string&& bytes, const BankReadOptions& options) {
  DecodedText decoded = DecodeBankText(std::move(bytes));
  if (!decoded.text) return Failed(decoded.failure.decodedPrefix, decoded.failure.offset, decoded.failure.reason);
  const Utf8Text& text = *decoded.text;
  // xml points into decoded, which must outlive the parse and Failed.
  const std::string_view xml = std::string_view(text.bytes).substr(text.start);
  QuestionBank bank;
  if (auto failure = ParseQuestionBank(xml, text.encoding, bank, options))
    return Failed(xml, failure->offset, std::move(failure->reason));
  BankRead read;
  read.bank = std::move(bank);
  return read;
}

}  // namespace trivium

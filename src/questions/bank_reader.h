#pragma once
// Reads the bytes of a bank file into records, exactly as the file gives them: nothing is
// dropped here, so that the bank tool can show what the game saw. The game's own reads
// (VelmoraContainer) then drop what it cannot play.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "questions/velmora_container.h"

namespace trivium {

// Where and why a text is not a question bank. Lines and columns count from 1; the column
// counts characters.
struct BankReadError {
  std::size_t line = 0;
  std::size_t column = 0;
  std::string reason;
};

// Something legal but probably unintended, such as a second <Question> in one question.
struct BankNote {
  std::size_t line = 0;
  std::string message;
};

struct QuestionBank {
  VelmoraContainer container;
  std::vector<std::size_t> questionLines;  // the line of each question, parallel to Quizes
  std::vector<BankNote> notes;
  // With BankReadOptions::collectValueErrors: the "correct" values that would have failed
  // the read, each read as false.
  std::vector<BankReadError> valueErrors;
};

struct BankReadOptions {
  // Reads on past a "correct" value the game refuses (recording it in valueErrors), for
  // the bank tool, which reports every fault of a file at once. The game never sets it.
  bool collectValueErrors = false;
};

struct BankRead {
  std::optional<QuestionBank> bank;  // set when the text is a question bank
  BankReadError error;               // why not, otherwise
  explicit operator bool() const { return bank.has_value(); }
};

// UTF-8 (with or without a byte-order mark) or UTF-16 with one. The text must be
// well-formed XML with the root "QuestionDatabase" in no namespace, and every "correct"
// value one of "true", "false", "1", "0"; anything else fails as a whole.
BankRead ReadQuestionBank(std::string_view bytes, const BankReadOptions& options = {});
// The same for text the caller hands over (a resource or a download), which saves keeping
// two copies of a UTF-16 bank.
BankRead ReadQuestionBank(std::string&& bytes, const BankReadOptions& options = {});

}  // namespace trivium

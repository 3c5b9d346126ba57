/*
 * Reads bank text and reduces it to the questions the game can play. ReadPlayableBank parses
 * first; DropUnplayable then asks UnplayableReason about each question and logs a warning,
 * labelled by QuestionLabel, for each one refused. A parse error or a bank left empty is logged as
 * an error and gives no value, so a returned container holds at least one question.
 */
#include "questions/playable_bank.h"

#include <algorithm>
#include <utility>

#include "core/log.h"

namespace trivium {

// The count is tested before the marks, so a single unmarked choice is reported for its count.
// More than one right choice is accepted.
std::optional<std::string> UnplayableReason(const Velmora& question) {
  const std::size_t count = question.Answer.size();
  if (count < 2) {
    return std::string("it has ") + std::to_string(count) + (count == 1 ? " choice" : " choices") +
           "; a question needs two to four";
  }
  if (count > 4) return std::string("it has ") + std::to_string(count) + " choices; a question has at most four";
  const bool anyRight =
      std::any_of(question.Answer.begin(), question.Answer.end(), [](const Answers& a) { return a.Correct; });
  if (!anyRight) return "no choice is marked right";
  return std::nullopt;
}

std::string QuestionLabel(const Velmora& question) {
  constexpr std::size_t kLimit = 60;
  std::string text;
  for (char c : question.Question.value_or("")) {
    const bool space = c == '\n' || c == '\t' || c == ' ';
    // Skips leading blanks and collapses runs, so "  a \n b" becomes "a b".
    if (space && (text.empty() || text.back() == ' ')) continue;
    text += space ? ' ' : c;
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (text.empty()) return "(no question text)";
  if (text.size() > kLimit) {
    // text[cut] is the first byte left out. While it is a UTF-8 continuation byte the cut moves
    // back, so no character is split: a two-byte character at bytes 59 and 60 moves the cut to 59.
    std::size_t cut = kLimit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text = text.substr(0, cut) + "...";
  }
  return std::string("\"") + text + "\"";
}

std::size_t DropUnplayable(QuestionBank& bank, std::string_view sourceName, Log& log) {
  std::vector<Velmora>& quizes = bank.container.Quizes;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < quizes.size(); ++i) {
    if (auto reason = UnplayableReason(quizes[i])) {
      // A question without a line entry gets 0, which leaves the line out of the message.
      const std::size_t line = i < bank.questionLines.size() ? bank.questionLines[i] : 0;
      std::string message = std::string("Question bank \"") + std::string(sourceName) + "\": dropped the question ";
      if (line) message += std::string("at line ") + std::to_string(line) + " ";
      log.Warning(message + QuestionLabel(quizes[i]) + ": " + *reason);
      continue;
    }
    // Compacts in place and keeps the order: if question 1 of 0 to 2 is dropped, question 2 moves
    // to slot 1 and its line moves with it. The test avoids moving a question onto itself.
    if (kept != i) {
      quizes[kept] = std::move(quizes[i]);
      if (i < bank.questionLines.size()) bank.questionLines[kept] = bank.questionLines[i];
    }
    ++kept;
  }
  const std::size_t dropped = quizes.size() - kept;
  quizes.resize(kept);
  // The line list may be shorter than the questions, so it is only ever cut, not padded.
  if (bank.questionLines.size() > kept) bank.questionLines.resize(kept);
  return dropped;
}

std::optional<VelmoraContainer> ReadPlayableBank(std::string bytes, std::string_view sourceName, Log& log) {
  BankRead read = ReadQuestionBank(std::move(bytes));
  if (!read) {
    log.Error(std::string("Could not read question bank \"") + std::string(sourceName) + "\" at line " +
              std::to_string(read.error.line) + ", column " + std::to_string(read.error.column) + ": " +
              read.error.reason);
    return std::nullopt;
  }
  DropUnplayable(*read.bank, sourceName, log);
  if (read.bank->container.Quizes.empty()) {
    log.Error(std::string("Question bank \"") + std::string(sourceName) + "\" has no playable question");
    return std::nullopt;
  }
  return std::move(read.bank->container);
}

}  // namespace trivium

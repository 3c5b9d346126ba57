#pragma once
// What the game can play. A question with no choice marked right would be judged against
// the previous question's answer, and the buttons hold two to four choices, so such
// questions are dropped when a bank is read, each with a warning that names it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "questions/bank_reader.h"

namespace trivium {

class Log;

// Why the game cannot play the question, or nothing when it can.
std::optional<std::string> UnplayableReason(const Velmora& question);

// The question's text, shortened and on one line, in quotes, for messages.
std::string QuestionLabel(const Velmora& question);

// Removes the unplayable questions (and their lines), one warning each. Returns how many.
std::size_t DropUnplayable(QuestionBank& bank, std::string_view sourceName, Log& log);

// The game's read: the bank with only playable questions, or nothing, with one error line
// naming the source, the line and column and the reason.
std::optional<VelmoraContainer> ReadPlayableBank(std::string bytes, std::string_view sourceName, Log& log);

}  // namespace trivium

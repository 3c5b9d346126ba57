#pragma once
// The Open Trivia Database hands out texts with HTML entities ("&quot;", "&#039;",
// "&eacute;"); banks hold plain text.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace trivium::quizbank {

// Named entities of HTML 4 (plus &apos;) and numeric references are replaced; an unknown
// name is kept as written and listed in unknown, each name once and at most
// kMaxListedUnknownEntities names in all, however many the text holds.
inline constexpr std::size_t kMaxListedUnknownEntities = 16;
std::string DecodeHtmlEntities(std::string_view text, std::vector<std::string>& unknown);

}  // namespace trivium::quizbank

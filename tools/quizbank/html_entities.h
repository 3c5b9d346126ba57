#pragma once
// The Open Trivia Database hands out texts with HTML entities ("&quot;", "&#039;",
// "&eacute;"); banks hold plain text.
#include <string>
#include <string_view>
#include <vector>

namespace trivium::quizbank {

// Named entities of HTML 4 (plus &apos;) and numeric references are replaced; an unknown
// name is kept as written and listed in unknown.
std::string DecodeHtmlEntities(std::string_view text, std::vector<std::string>& unknown);

}  // namespace trivium::quizbank

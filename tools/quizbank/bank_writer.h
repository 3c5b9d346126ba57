#pragma once
// Writes question banks as the game reads them: UTF-8, the right choice marked, the
// elements in the usual order.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "questions/velmora.h"

namespace trivium::quizbank {

// Why the text cannot be written into XML (invalid UTF-8, a control character), if so.
std::optional<std::string> UnwritableText(std::string_view text);

std::string WriteBankXml(const std::vector<Velmora>& questions);

}  // namespace trivium::quizbank

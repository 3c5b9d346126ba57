#pragma once
// UTF-8 as the game handles typed and stored text: one sequence at a time, refusing
// malformed input rather than passing it on to the font or the preference file.
#include <cstddef>
#include <string>
#include <string_view>

namespace trivium {

// Decodes one sequence at text[i] into out and moves i past it. Anything malformed (a
// stray continuation byte, an overlong form, a surrogate, beyond U+10FFFF, a cut
// sequence) returns false and moves i past its first byte only.
bool DecodeUtf8(std::string_view text, std::size_t& i, char32_t& out);

void AppendUtf8(std::string& out, char32_t cp);

// Code points of well-formed text (continuation bytes are not counted).
std::size_t CountCodePoints(std::string_view text);

}  // namespace trivium

#pragma once
// The player's name as the profile keeps it. The field already refuses control characters
// while typing, but a name also arrives from the store (which another build, or a hand
// edit, may have written), so it is cleaned again before it is stored or shown.
#include <cstddef>
#include <string>
#include <string_view>

namespace trivium {

// What an empty name is stored and shown as.
inline constexpr std::string_view kDefaultPlayerName = "Username";
// In code points: enough for most names, and it still fits the profile page's field.
inline constexpr std::size_t kMaxPlayerNameLength = 20;

// Valid UTF-8 only (malformed bytes dropped), no control characters or line separators,
// no blanks at either end, at most kMaxPlayerNameLength code points. An empty result means
// the player gave no name.
std::string CleanPlayerName(std::string_view typed);

// The stored name as the profile shows it: cleaned, and "Username" when nothing is left.
std::string ShownPlayerName(std::string_view stored);

// What the name field holds for a stored name: the shown name, "Username" while none is
// stored. Taking the field selects its text, so the first key typed replaces it.
std::string NameFieldText(std::string_view stored);

}  // namespace trivium

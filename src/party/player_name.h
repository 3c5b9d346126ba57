#pragma once
// A player's name is shown on the host's big screen and on every phone, so it is cleaned
// before anyone sees it: no control or direction-changing characters (which could hide or
// reorder the names around it), no leading or trailing blanks, at most 20 characters.
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace trivium::party {

inline constexpr std::size_t kMaxNameCharacters = 20;

// The name as the room shows it, or nothing when no visible character is left or the text
// is not UTF-8.
std::optional<std::string> CleanPlayerName(std::string_view typed);

// `name`, or `name` with " 2", " 3"... so that it differs from every name in `taken`
// (`taken` holds the NameKey of each name in the room), still within the length limit.
std::string UniqueName(const std::string& name, const std::set<std::string>& taken);

// The key two names are compared by.
std::string NameKey(std::string_view name);

}  // namespace trivium::party

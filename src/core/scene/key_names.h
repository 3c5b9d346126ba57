#pragma once
// The names by which scene files and runner scripts refer to keys ("back", "enter",
// "1"…"4", "a"…"d", "tab", "backspace"), so the two never disagree.
#include <optional>
#include <string_view>

#include "core/services/input.h"

namespace trivium {

std::optional<Key> KeyFromName(std::string_view name);
const char* KeyName(Key key);

}  // namespace trivium

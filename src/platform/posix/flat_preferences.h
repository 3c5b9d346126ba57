#pragma once
// The preference file's text as the game writes it: one JSON object whose values are
// integers, floats and strings. Read as a stream of events, never as a tree, so a hostile
// file costs time in its length and no stack at all: a value nested deeper than any the
// game could have written refuses the whole file.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/result.h"
#include "core/services/prefs.h"

namespace trivium {

// Deeper than this, a file is not one the game wrote (its own values have depth 1).
inline constexpr int kMaxPreferenceDepth = 32;

struct FlatPreferences {
  struct Ignored {
    std::string name;
    std::string kind;  // "an array", "an object", "true", "null", ...: never the value itself
  };
  std::map<std::string, PrefValue> values;
  std::vector<Ignored> ignored;  // keys whose value the store cannot hold, in file order
};

// The store's values, or why the text is not a preference file.
Result<FlatPreferences> ReadFlatPreferences(std::string_view text);

}  // namespace trivium

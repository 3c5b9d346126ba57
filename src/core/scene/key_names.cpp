/*
 * Translates between keys and their script names by scanning one table in both directions.
 * Matching is exact and case-sensitive; an unknown name gives nullopt and an unlisted key gives
 * "?".
 */
#include "core/scene/key_names.h"

#include <array>
#include <utility>

namespace trivium {
namespace {

// The count must equal the number of entries: a larger one would leave null texts that KeyFromName
// cannot compare.
constexpr std::array<std::pair<Key, const char*>, 16> kNames{{
    {Key::Back, "back"},
    {Key::Enter, "enter"},
    {Key::Num1, "1"},
    {Key::Num2, "2"},
    {Key::Num3, "3"},
    {Key::Num4, "4"},
    {Key::A, "a"},
    {Key::B, "b"},
    {Key::C, "c"},
    {Key::D, "d"},
    {Key::Tab, "tab"},
    {Key::Backspace, "backspace"},
    {Key::Up, "up"},
    {Key::Down, "down"},
    {Key::Left, "left"},
    {Key::Right, "right"},
}};

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
  for (const auto& [key, text] : kNames) {
    if (name == text) return key;
  }
  return std::nullopt;
}

const char* KeyName(Key key) {
  for (const auto& [k, text] : kNames) {
    if (k == key) return text;
  }
  return "?";
}

}  // namespace trivium

#include "menus/player_name.h"

#include <vector>

#include "core/utf8.h"

namespace trivium {
namespace {

bool IsControl(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029 || cp == 0xFEFF;
}

// Blanks a name should not start or end with: they would be invisible on the profile page.
bool IsBlank(char32_t cp) {
  return cp == 0x20 || cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200B) || cp == 0x202F || cp == 0x205F ||
         cp == 0x3000;
}

}  // namespace

std::string CleanPlayerName(std::string_view typed) {
  std::vector<char32_t> kept;
  std::size_t i = 0;
  while (i < typed.size()) {
    char32_t cp = 0;
    if (!DecodeUtf8(typed, i, cp) || IsControl(cp)) continue;
    kept.push_back(cp);
  }
  std::size_t first = 0;
  std::size_t last = kept.size();
  while (first < last && IsBlank(kept[first])) ++first;
  while (last > first && IsBlank(kept[last - 1])) --last;
  if (last - first > kMaxPlayerNameLength) last = first + kMaxPlayerNameLength;
  // Cutting at the limit can leave a blank at the end.
  while (last > first && IsBlank(kept[last - 1])) --last;

  std::string out;
  for (std::size_t k = first; k < last; ++k) AppendUtf8(out, kept[k]);
  return out;
}

std::string ShownPlayerName(std::string_view stored) {
  std::string name = CleanPlayerName(stored);
  return name.empty() ? std::string(kDefaultPlayerName) : name;
}

std::string NameFieldText(std::string_view stored) { return ShownPlayerName(stored); }

}  // namespace trivium

#include "menus/player_name.h"

#include <vector>

namespace trivium {
namespace {

// One UTF-8 sequence at text[i]; false for anything malformed (stray continuation bytes,
// overlong forms, surrogates, beyond U+10FFFF), skipping just the first byte.
bool Decode(std::string_view text, std::size_t& i, char32_t& out) {
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = at(i);
  std::size_t length = 0;
  char32_t cp = 0;
  if (lead < 0x80) {
    out = lead;
    ++i;
    return true;
  }
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    cp = lead & 0x07;
  } else {
    ++i;
    return false;
  }
  if (i + length > text.size()) {
    ++i;
    return false;
  }
  for (std::size_t k = 1; k < length; ++k) {
    if ((at(i + k) & 0xC0) != 0x80) {
      ++i;
      return false;
    }
    cp = (cp << 6) | (at(i + k) & 0x3F);
  }
  const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
  if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
    ++i;
    return false;
  }
  out = cp;
  i += length;
  return true;
}

void Append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool IsControl(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029 || cp == 0xFEFF;
}

// Blanks a name should not start or end with: they would be invisible on the profile page.
bool IsBlank(char32_t cp) {
  return cp == 0x20 || cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200B) || cp == 0x202F ||
         cp == 0x205F || cp == 0x3000;
}

}  // namespace

std::string CleanPlayerName(std::string_view typed) {
  std::vector<char32_t> kept;
  std::size_t i = 0;
  while (i < typed.size()) {
    char32_t cp = 0;
    if (!Decode(typed, i, cp) || IsControl(cp)) continue;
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
  for (std::size_t k = first; k < last; ++k) Append(out, kept[k]);
  return out;
}

std::string ShownPlayerName(std::string_view stored) {
  std::string name = CleanPlayerName(stored);
  return name.empty() ? std::string(kDefaultPlayerName) : name;
}

}  // namespace trivium

/*
 * Turns typed text into a name fit to show, and makes it unique within a room. Cleaning decodes
 * the text to code points, drops or folds characters, then cuts and encodes again, so lengths
 * count characters rather than bytes. Uniqueness is tested on NameKey, so the set of taken names
 * must hold keys, not the names as shown.
 */
#include "party/player_name.h"

#include "core/utf8.h"

namespace trivium::party {
namespace {

// Characters that draw nothing or change how the text around them is ordered or joined.
bool IsHidden(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;       // C0 and C1 controls
  if (c >= 0x200B && c <= 0x200F) return true;                 // zero-width, LRM, RLM
  if (c >= 0x2028 && c <= 0x202E) return true;                 // separators, embeddings
  if (c >= 0x2060 && c <= 0x206F) return true;                 // word joiner, isolates
  if (c == 0x061C || c == 0xFEFF || c == 0x00AD) return true;  // ALM, BOM, soft hyphen
  if (c >= 0xFFF9 && c <= 0xFFFB) return true;                 // interlinear annotation
  if (c >= 0xE0000 && c <= 0xE007F) return true;               // tags
  return false;
}

bool IsBlank(char32_t c) { return c == ' ' || c == 0xA0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200A); }

std::string Truncate(std::string_view text, std::size_t characters) {
  std::string out;
  std::size_t i = 0, count = 0;
  char32_t c = 0;
  while (i < text.size() && count < characters && DecodeUtf8(text, i, c)) {
    AppendUtf8(out, c);
    ++count;
  }
  return out;
}

}  // namespace

std::optional<std::string> CleanPlayerName(std::string_view typed) {
  std::u32string kept;
  std::size_t i = 0;
  char32_t c = 0;
  while (i < typed.size()) {
    if (!DecodeUtf8(typed, i, c)) return std::nullopt;
    // Tested before the blanks, so a tab, being a control, is dropped rather than turned into a
    // space: "a", tab, "b" becomes "ab".
    if (IsHidden(c)) continue;
    if (IsBlank(c)) c = ' ';
    if (c == ' ' && (kept.empty() || kept.back() == ' ')) continue;  // one blank between words
    kept += c;
  }
  while (!kept.empty() && kept.back() == ' ') kept.pop_back();
  if (kept.empty()) return std::nullopt;
  // The cut can fall right after a word and leave a blank at the end, so the blanks are trimmed
  // once more below.
  if (kept.size() > kMaxNameCharacters) kept.resize(kMaxNameCharacters);
  while (!kept.empty() && kept.back() == ' ') kept.pop_back();
  std::string out;
  for (char32_t k : kept) AppendUtf8(out, k);
  return out;
}

// Folds ASCII letters only: "SAM" and "sam" share a key, while "É" and "é" do not.
std::string NameKey(std::string_view name) {
  std::string key(name);
  for (char& ch : key) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return key;
}

std::string UniqueName(const std::string& name, const std::set<std::string>& taken) {
  if (!taken.count(NameKey(name))) return name;
  for (int n = 2;; ++n) {
    const std::string suffix = " " + std::to_string(n);
    // The name gives up room for the suffix: a taken name of 20 characters keeps its first 18 and
    // gains " 2". The suffix is ASCII, so its byte size is also its character count.
    const std::string candidate = Truncate(name, kMaxNameCharacters - suffix.size()) + suffix;
    if (!taken.count(NameKey(candidate))) return candidate;
  }
}

}  // namespace trivium::party

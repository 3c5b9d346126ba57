/*
 * Packs a challenge into ten characters and reads it back. Text fits the fields to their ranges,
 * shifts them into one number, cuts that into nine five-bit symbols and appends a check symbol;
 * Read checks the symbols and takes the fields out again. The order and widths of the shifts must
 * agree in both, or a code would read as another challenge.
 */
#include "modes/challenge_code.h"

#include <algorithm>
#include <array>

#include "core/utf8.h"

namespace trivium {
namespace {

constexpr std::string_view kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

// GF(32) with the primitive polynomial x^5 + x^2 + 1; 2 is a primitive element.
int GfMultiply(int a, int b) {
  int product = 0;
  while (b) {
    if (b & 1) product ^= a;
    b >>= 1;
    a <<= 1;
    // A carry into bit 5 is folded back to stay within five bits: 16 doubled is 32, and 32 ^ 37 =
    // 5.
    if (a & 32) a ^= 0x25;
  }
  return product;
}

int CheckSymbol(const std::array<int, 9>& symbols) {
  int check = 0;
  int weight = 2;  // position i weighs 2^(i+1): nine distinct non-zero powers
  for (int s : symbols) {
    // XOR is addition in this field, so one changed symbol shifts the check by a non-zero product.
    check ^= GfMultiply(s, weight);
    weight = GfMultiply(weight, 2);
  }
  return check;
}

// The value of a typed character, or -1; the letters that look like digits read as them.
int SymbolOf(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c == 'O') return 0;
  if (c == 'I' || c == 'L') return 1;
  const auto at = kAlphabet.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

}  // namespace

std::string ChallengeCode::Text() const {
  std::uint64_t bits = static_cast<std::uint64_t>(std::clamp(category, 0, kMix));
  // Without the mask an oversized seed would spill into the category's bits.
  bits = (bits << 19) | (seed & kSeedMask);
  bits = (bits << 9) | (fingerprint & kFingerprintMask);
  // Single points are lost: 1234 is stored as 123 and reads back as 1230.
  bits = (bits << 8) | static_cast<std::uint64_t>(std::clamp(points, 0, kMaxPoints) / 10);
  bits = (bits << 4) | static_cast<std::uint64_t>(std::clamp(right, 0, 10));
  std::array<int, 9> symbols{};
  // The lowest five bits form the last symbol, so the array fills from its end.
  for (int i = 8; i >= 0; --i) {
    symbols[static_cast<std::size_t>(i)] = static_cast<int>(bits & 31);
    bits >>= 5;
  }
  std::string text;
  for (int s : symbols) text += kAlphabet[static_cast<std::size_t>(s)];
  text += kAlphabet[static_cast<std::size_t>(CheckSymbol(symbols))];
  text.insert(5, "-");
  return text;
}

Result<ChallengeCode> ChallengeCode::Read(std::string_view typed) {
  std::string kept;
  for (char c : typed) {
    if (c == '-' || c == ' ' || c == '\t') continue;
    if (SymbolOf(c) < 0) {
      // Other bytes may be part of a longer UTF-8 character, so the message does not quote them.
      const bool printable = static_cast<unsigned char>(c) >= 0x21 && static_cast<unsigned char>(c) < 0x7F;
      return MakeError(printable ? "\"" + std::string(1, c) +
                                       "\" is not used in challenge codes: they hold digits and letters only (no U)"
                                 : std::string("a challenge code holds digits and letters only"));
    }
    kept += c;
  }
  if (kept.empty()) return MakeError("type the challenge code you were sent: 10 letters and digits");
  if (kept.size() != kLength) {
    return MakeError("a challenge code has 10 letters and digits; this one has " + std::to_string(kept.size()));
  }
  std::array<int, 9> symbols{};
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < 9; ++i) {
    symbols[i] = SymbolOf(kept[i]);
    bits = (bits << 5) | static_cast<std::uint64_t>(symbols[i]);
  }
  // Values are compared, not characters, so a check symbol 0 typed as the letter O still matches.
  if (SymbolOf(kept[9]) != CheckSymbol(symbols)) {
    return MakeError("this code has a typing mistake: check it against the one you were sent");
  }
  ChallengeCode code;
  code.right = static_cast<int>(bits & 15);
  code.points = static_cast<int>((bits >> 4) & 255) * 10;
  code.fingerprint = static_cast<std::uint32_t>((bits >> 12) & kFingerprintMask);
  code.seed = static_cast<std::uint32_t>((bits >> 21) & kSeedMask);
  code.category = static_cast<int>((bits >> 40) & 31);
  // Four bits can hold 11 to 15, which Text never writes.
  if (code.right > 10) return MakeError("this is not a challenge code of this game");
  return code;
}

std::string CleanChallengerName(std::string_view name) {
  std::string out;
  int characters = 0;
  std::size_t at = 0;
  while (at < name.size() && characters < 16) {
    const std::size_t start = at;
    char32_t cp = 0;
    // DecodeUtf8 must move `at` on even when it fails, or this loop would not end.
    if (!DecodeUtf8(name, at, cp)) continue;
    if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) continue;
    out.append(name.substr(start, at - start));
    ++characters;
  }
  // Trimming follows the count, so leading blanks use up some of the 16 characters.
  const auto first = out.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  out.erase(0, first);
  out.erase(out.find_last_not_of(' ') + 1);
  return out;
}

}  // namespace trivium

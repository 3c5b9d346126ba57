#pragma once
// The challenge code a player sends a friend: ten characters that say which questions to
// deal and what the challenger scored on them. It is written in Crockford's base 32 (digits
// and letters without I, L, O and U, which read as 1, 1 and 0 when typed), shown as two
// groups of five ("K3M9Q-7TX2A"), and read back in any case, with or without the dash.
//
// The first nine characters carry 45 bits, most significant first:
//   category     5 bits  index of the category in the modes' list, 31 for the mix
//   seed        19 bits  the seed of the deal
//   fingerprint  9 bits  the low bits of the fingerprint of the bank(s) dealt from
//   points      8 bits  the challenger's points divided by ten (points are whole tens)
//   right        4 bits  the challenger's right answers, 0 to 10
// The tenth is a check character: the sum over GF(32) of each character times a distinct
// power of a primitive element, so any one mistyped character and any two swapped ones are
// always caught. The challenger's name is not part of the code; it travels beside it.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/result.h"

namespace trivium {

struct ChallengeCode {
  static constexpr int kMix = 31;  // the category value of a mix of every category
  static constexpr int kMaxCategories = 31;
  static constexpr std::uint32_t kSeedMask = (1u << 19) - 1;
  static constexpr std::uint32_t kFingerprintMask = (1u << 9) - 1;
  static constexpr int kMaxPoints = 2550;
  static constexpr int kLength = 10;

  int category = 0;
  std::uint32_t seed = 0;         // 0 to kSeedMask
  std::uint32_t fingerprint = 0;  // 0 to kFingerprintMask
  int points = 0;                 // 0 to kMaxPoints, a multiple of ten
  int right = 0;                  // 0 to 10

  bool operator==(const ChallengeCode&) const = default;

  // "K3M9Q-7TX2A". Fields beyond their ranges are clamped or masked first.
  std::string Text() const;
  // The code a player typed or pasted; the error says plainly what is wrong with it.
  static Result<ChallengeCode> Read(std::string_view typed);
};

// A challenger's name fit to travel beside the code: printable, at most 16 characters, blanks
// at the ends gone; "" when nothing is left.
std::string CleanChallengerName(std::string_view name);

}  // namespace trivium

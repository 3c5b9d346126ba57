#pragma once
// Room codes are read off a projector and typed on a phone, so they use an alphabet with no
// look-alike pairs (no 0/O, 1/I/L, 2/Z, 5/S, 8/B) and are always six characters.
#include <cstdint>
#include <string>
#include <string_view>

namespace trivium::party {

inline constexpr std::string_view kRoomCodeAlphabet = "ACDEFGHJKMNPQRTUVWXY34679";
inline constexpr std::size_t kRoomCodeLength = 6;

// A code from six draws of `draw(n)`, each uniform in [0, n).
template <class Draw>
std::string MakeRoomCode(Draw&& draw) {
  std::string code;
  for (std::size_t i = 0; i < kRoomCodeLength; ++i) {
    code += kRoomCodeAlphabet[static_cast<std::size_t>(draw(static_cast<int>(kRoomCodeAlphabet.size())))];
  }
  return code;
}

// A typed code as the room knows it: upper-cased, spaces and dashes dropped; empty when
// what is left is not six characters of the alphabet.
std::string NormalizeRoomCode(std::string_view typed);

}  // namespace trivium::party

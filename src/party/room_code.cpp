/*
 * Turns typed text into the six-character form rooms are keyed by: "acd-efg" gives "ACDEFG", while
 * "ACD0EF" or a seventh letter gives an empty string.
 */
#include "party/room_code.h"

namespace trivium::party {

std::string NormalizeRoomCode(std::string_view typed) {
  std::string code;
  for (char c : typed) {
    if (c == ' ' || c == '-') continue;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (kRoomCodeAlphabet.find(c) == std::string_view::npos) return {};
    code += c;
    if (code.size() > kRoomCodeLength) return {};
  }
  return code.size() == kRoomCodeLength ? code : std::string{};
}

}  // namespace trivium::party

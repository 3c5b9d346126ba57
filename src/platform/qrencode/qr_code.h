#pragma once
// QR codes of join addresses, so a phone's camera can open a party: libqrencode makes the
// modules; the screens draw them (an SVG for the pages, squares for the game's own host).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trivium {

struct QrModules {
  int size = 0;            // modules a side, without the quiet zone
  std::vector<bool> dark;  // row by row, size * size

  bool Dark(int x, int y) const { return dark[static_cast<std::size_t>(y * size + x)]; }
};

// The code of `text` at medium error correction, or nothing when it cannot be encoded.
std::optional<QrModules> EncodeQr(std::string_view text);

// An SVG of the modules with a four-module quiet zone, dark on white.
std::string QrSvg(const QrModules& modules);

}  // namespace trivium

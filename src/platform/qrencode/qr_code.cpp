/*
 * Encodes text as a grid of QR modules and draws such a grid as SVG. EncodeQr copies the library's
 * result into a QrModules, which QrSvg turns into one path of unit squares.
 */
#include "platform/qrencode/qr_code.h"

#include <qrencode.h>

#include <memory>

namespace trivium {

std::optional<QrModules> EncodeQr(std::string_view text) {
  if (text.empty() || text.size() > 1024) return std::nullopt;
  // The C function needs a terminating NUL, which a string_view does not promise.
  const std::string copy(text);
  std::unique_ptr<QRcode, decltype(&QRcode_free)> code(QRcode_encodeString8bit(copy.c_str(), 0, QR_ECLEVEL_M),
                                                       &QRcode_free);
  if (!code) return std::nullopt;
  QrModules out;
  out.size = code->width;
  out.dark.resize(static_cast<std::size_t>(out.size * out.size));
  // Only the lowest bit tells dark from light; the others hold the library's own flags.
  for (int i = 0; i < out.size * out.size; ++i) out.dark[static_cast<std::size_t>(i)] = code->data[i] & 1;
  return out;
}

std::string QrSvg(const QrModules& modules) {
  // A 21-module code gives a side of 29.
  const int quiet = 4, side = modules.size + 2 * quiet;
  std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + std::to_string(side) + " " + std::to_string(side) +
      "\" shape-rendering=\"crispEdges\"><rect width=\"100%\" height=\"100%\" fill=\"#fff\"/><path fill=\"#000\" d=\"";
  for (int y = 0; y < modules.size; ++y) {
    for (int x = 0; x < modules.size; ++x) {
      // The dark module at 0,0 becomes "M4 4h1v1h-1z".
      if (modules.Dark(x, y)) svg += "M" + std::to_string(x + quiet) + " " + std::to_string(y + quiet) + "h1v1h-1z";
    }
  }
  svg += "\"/></svg>";
  return svg;
}

}  // namespace trivium

#pragma once
// Reads back the pixels of a PNG written by the simulation host's codec (8-bit RGBA, stored
// deflate blocks, rows without a filter), so a test can look at what a screenshot shows.
// Written from the PNG and zlib definitions; anything else fails the test.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/types.h"

namespace trivium::testing_game {

inline std::uint32_t PngBE32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

inline Bitmap ReadSimPng(const std::vector<std::uint8_t>& file) {
  Bitmap out;
  std::vector<std::uint8_t> z;
  int colourType = -1;
  for (std::size_t at = 8; at + 12 <= file.size();) {
    const std::uint32_t length = PngBE32(file, at);
    const std::string type(file.begin() + static_cast<std::ptrdiff_t>(at + 4),
                           file.begin() + static_cast<std::ptrdiff_t>(at + 8));
    if (type == "IHDR") {
      out.width = static_cast<int>(PngBE32(file, at + 8));
      out.height = static_cast<int>(PngBE32(file, at + 12));
      colourType = file[at + 17];
    }
    if (type == "IDAT") {
      z.insert(z.end(), file.begin() + static_cast<std::ptrdiff_t>(at + 8),
               file.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
    }
    at += 12 + length;
  }
  EXPECT_EQ(colourType, 6) << "8-bit RGBA with an alpha channel";
  std::vector<std::uint8_t> raw;
  std::size_t at = 2;  // the zlib header
  for (bool last = false; !last && at + 5 <= z.size();) {
    last = z[at] & 1;
    if (((z[at] >> 1) & 3) != 0) {
      ADD_FAILURE() << "not a stored deflate block";
      return out;
    }
    const std::size_t len = z[at + 1] | (z[at + 2] << 8);
    raw.insert(raw.end(), z.begin() + static_cast<std::ptrdiff_t>(at + 5),
               z.begin() + static_cast<std::ptrdiff_t>(at + 5 + len));
    at += 5 + len;
  }
  const std::size_t rowBytes = static_cast<std::size_t>(out.width) * 4;
  if (raw.size() != (rowBytes + 1) * static_cast<std::size_t>(out.height)) {
    ADD_FAILURE() << "the pixel data does not fit the picture's size";
    return out;
  }
  out.rgba.reserve(rowBytes * static_cast<std::size_t>(out.height));
  for (std::size_t y = 0; y < static_cast<std::size_t>(out.height); ++y) {
    EXPECT_EQ(raw[y * (rowBytes + 1)], 0) << "row " << y << " is filtered";
    const auto row = raw.begin() + static_cast<std::ptrdiff_t>(y * (rowBytes + 1) + 1);
    out.rgba.insert(out.rgba.end(), row, row + static_cast<std::ptrdiff_t>(rowBytes));
  }
  return out;
}

// The colour at the centre of a rectangle, as 0..255 channels.
inline std::array<int, 4> PixelAt(const Bitmap& b, const ScreenRect& r) {
  const int x = static_cast<int>(r.x + r.w / 2), y = static_cast<int>(r.y + r.h / 2);
  const std::size_t i =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(b.width) + static_cast<std::size_t>(x)) * 4;
  return {b.rgba[i], b.rgba[i + 1], b.rgba[i + 2], b.rgba[i + 3]};
}

inline std::array<int, 4> Bytes(const Color& c) {
  auto byte = [](float v) { return static_cast<int>(v * 255.0f + 0.5f); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

}  // namespace trivium::testing_game

/*
 * Writes a Bitmap as an 8-bit RGBA PNG, appending libpng's output to a vector through a write
 * callback; an empty vector means that libpng raised an error.
 */
#pragma once
// libpng as a program that sets nothing but the picture itself would use it, into memory:
// the yardstick of the game's PNG encoder.
#include <png.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/types.h"

namespace trivium::bench {

inline std::vector<std::uint8_t> LibpngDefault(const Bitmap& bitmap) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error in the calls below by jumping back here, so both structs are freed and
  // no partial file is returned.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t length) {
        auto* o = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
        o->insert(o->end(), data, data + length);
      },
      [](png_structp) {});
  png_set_IHDR(png, info, static_cast<png_uint_32>(bitmap.width), static_cast<png_uint_32>(bitmap.height), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Rows are read as tightly packed, four bytes a pixel: at width 1080, row 2 starts at byte 8640.
  const std::size_t stride = static_cast<std::size_t>(bitmap.width) * 4;
  for (int y = 0; y < bitmap.height; ++y) {
    png_write_row(png, const_cast<png_bytep>(bitmap.rgba.data() + static_cast<std::size_t>(y) * stride));
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace trivium::bench

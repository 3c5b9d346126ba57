/*
 * Shrinks an RGBA picture in one pass over its rows. Integer boundary tables split the source into
 * blocks, one per output pixel, and each source row is added into per-column sums. When a block's
 * rows are done, the sums are divided and written out.
 */
#include "core/bitmap_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace trivium {

Bitmap FitWithin(Bitmap bitmap, int maxWidth, int maxHeight) {
  const int w = bitmap.width;
  const int h = bitmap.height;
  if (maxWidth <= 0 || maxHeight <= 0 || w <= 0 || h <= 0) return bitmap;
  // The loops below index by width and height alone, so a buffer of another length goes back
  // unchanged.
  if (bitmap.rgba.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) return bitmap;
  if (w <= maxWidth && h <= maxHeight) return bitmap;
  // The smaller ratio wins: 4000x1000 into 1000x500 gives 0.25 and so 1000x250.
  const double scale = std::min(static_cast<double>(maxWidth) / w, static_cast<double>(maxHeight) / h);
  // A very thin picture could round to 0, so each side keeps at least one pixel.
  const int ow = std::max(1, static_cast<int>(std::lround(w * scale)));
  const int oh = std::max(1, static_cast<int>(std::lround(h * scale)));

  // Each output column and row covers a whole run of source columns and rows.
  std::vector<int> x0(static_cast<std::size_t>(ow) + 1), y0(static_cast<std::size_t>(oh) + 1);
  // Width 10 to 4 gives 0, 2, 5, 7, 10: no gaps or overlaps, and no empty run, since the output is
  // never wider than the source.
  for (int x = 0; x <= ow; ++x) x0[static_cast<std::size_t>(x)] = static_cast<int>(static_cast<long long>(x) * w / ow);
  for (int y = 0; y <= oh; ++y) y0[static_cast<std::size_t>(y)] = static_cast<int>(static_cast<long long>(y) * h / oh);

  Bitmap out;
  out.width = ow;
  out.height = oh;
  out.rgba.resize(static_cast<std::size_t>(ow) * static_cast<std::size_t>(oh) * 4);
  std::vector<std::uint64_t> sums(static_cast<std::size_t>(ow) * 4);
  for (int oy = 0; oy < oh; ++oy) {
    std::fill(sums.begin(), sums.end(), std::uint64_t{0});
    const int rows = y0[static_cast<std::size_t>(oy) + 1] - y0[static_cast<std::size_t>(oy)];
    for (int sy = y0[static_cast<std::size_t>(oy)]; sy < y0[static_cast<std::size_t>(oy) + 1]; ++sy) {
      const std::uint8_t* src = &bitmap.rgba[static_cast<std::size_t>(sy) * static_cast<std::size_t>(w) * 4];
      for (int ox = 0; ox < ow; ++ox) {
        std::uint64_t* sum = &sums[static_cast<std::size_t>(ox) * 4];
        for (int sx = x0[static_cast<std::size_t>(ox)]; sx < x0[static_cast<std::size_t>(ox) + 1]; ++sx) {
          const std::uint8_t* p = src + static_cast<std::size_t>(sx) * 4;
          sum[0] += p[0];
          sum[1] += p[1];
          sum[2] += p[2];
          sum[3] += p[3];
        }
      }
    }
    std::uint8_t* dst = &out.rgba[static_cast<std::size_t>(oy) * static_cast<std::size_t>(ow) * 4];
    for (int ox = 0; ox < ow; ++ox) {
      const std::uint64_t n =
          static_cast<std::uint64_t>(rows * (x0[static_cast<std::size_t>(ox) + 1] - x0[static_cast<std::size_t>(ox)]));
      for (int c = 0; c < 4; ++c) {
        // Adding n / 2 first rounds to nearest: a sum of 7 over 4 pixels gives 2, not 1.
        dst[static_cast<std::size_t>(ox) * 4 + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(
            (sums[static_cast<std::size_t>(ox) * 4 + static_cast<std::size_t>(c)] + n / 2) / n);
      }
    }
  }
  return out;
}

}  // namespace trivium

// Resampling a picture to the size it is drawn at: whatever the two sizes, a flat colour
// stays exactly that colour, and a picture that brightens steadily down and across still
// brightens steadily, so no output row or column is made from the wrong input rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/sdl/raster.h"

namespace trivium {
namespace {

struct Shape {
  int srcW, srcH, dstW, dstH;
};

// Growing, shrinking a little and a lot (the largest picture to a thumbnail), one axis each
// way, and single rows and columns.
constexpr Shape kShapes[] = {
    {256, 256, 300, 300}, {300, 300, 256, 256}, {3840, 2160, 7, 5}, {5, 7, 640, 960},
    {640, 16, 33, 400},   {1, 1, 50, 30},       {97, 1, 3, 1},      {1, 200, 1, 41},
};

std::uint32_t Channel(std::uint32_t pixel, int c) { return (pixel >> (8 * c)) & 0xff; }

TEST(Resample, aFlatColourStaysExactAndARampStaysARampAtEverySize) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(testing::Message() << s.srcW << "x" << s.srcH << " to " << s.dstW << "x" << s.dstH);
    std::vector<std::uint8_t> flat, ramp;
    for (int y = 0; y < s.srcH; ++y) {
      for (int x = 0; x < s.srcW; ++x) {
        flat.insert(flat.end(), {40, 120, 200, 255});
        ramp.insert(ramp.end(), {static_cast<std::uint8_t>(255 * y / std::max(1, s.srcH - 1)),
                                 static_cast<std::uint8_t>(255 * x / std::max(1, s.srcW - 1)), 0, 255});
      }
    }
    const raster::Image flatOut = raster::Resample(flat.data(), s.srcW, s.srcH, s.dstW, s.dstH);
    ASSERT_EQ(flatOut.width, s.dstW);
    ASSERT_EQ(flatOut.height, s.dstH);
    for (std::uint32_t p : flatOut.pixels) ASSERT_EQ(p, 40u | (120u << 8) | (200u << 16) | (255u << 24));

    const raster::Image rampOut = raster::Resample(ramp.data(), s.srcW, s.srcH, s.dstW, s.dstH);
    const auto at = [&](int x, int y) { return rampOut.pixels[static_cast<std::size_t>(y * s.dstW + x)]; };
    for (int y = 0; y < s.dstH; ++y) {
      for (int x = 0; x < s.dstW; ++x) {
        if (y > 0) {
          ASSERT_GE(Channel(at(x, y), 0), Channel(at(x, y - 1), 0)) << "down, at " << x << "," << y;
        }
        if (x > 0) {
          ASSERT_GE(Channel(at(x, y), 1), Channel(at(x - 1, y), 1)) << "across, at " << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace trivium

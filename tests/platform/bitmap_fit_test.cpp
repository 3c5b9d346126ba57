// Keeping a picture at the size it is drawn: shrunk with its aspect, each pixel the
// average of those it covers, and never enlarged.
#include <gtest/gtest.h>

#include "core/bitmap_fit.h"

namespace trivium {
namespace {

Bitmap Blank(int w, int h) {
  Bitmap b;
  b.width = w;
  b.height = h;
  b.rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
  return b;
}

TEST(FitWithin, ShrinksToTheBoxKeepingTheAspect) {
  struct Case {
    int w, h, boxW, boxH, outW, outH;
  };
  for (const Case c :
       {Case{600, 400, 936, 312, 468, 312}, Case{3840, 2160, 936, 312, 555, 312}, Case{2160, 3840, 936, 312, 176, 312},
        Case{1872, 624, 936, 312, 936, 312}, Case{64, 48, 936, 312, 64, 48}, Case{936, 312, 936, 312, 936, 312}}) {
    const Bitmap out = FitWithin(Blank(c.w, c.h), c.boxW, c.boxH);
    EXPECT_EQ(out.width, c.outW) << c.w << "x" << c.h;
    EXPECT_EQ(out.height, c.outH) << c.w << "x" << c.h;
    EXPECT_EQ(out.rgba.size(), static_cast<std::size_t>(c.outW) * static_cast<std::size_t>(c.outH) * 4);
  }
}

TEST(FitWithin, EachPixelIsTheAverageOfThoseItCovers) {
  Bitmap b = Blank(4, 2);
  // Left half: red 200 and 100 alternating; right half: opaque white over transparent.
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) {
      std::uint8_t* p = &b.rgba[static_cast<std::size_t>(y * 4 + x) * 4];
      if (x < 2) {
        p[0] = (x + y) % 2 ? 100 : 200;
        p[3] = 255;
      } else {
        p[0] = p[1] = p[2] = p[3] = y == 0 ? 255 : 0;
      }
    }
  }
  const Bitmap out = FitWithin(b, 2, 1);
  ASSERT_EQ(out.width, 2);
  ASSERT_EQ(out.height, 1);
  EXPECT_EQ(out.rgba[0], 150);
  EXPECT_EQ(out.rgba[3], 255);
  EXPECT_EQ(out.rgba[4], 128);
  EXPECT_EQ(out.rgba[7], 128);
}

TEST(FitWithin, ABoxOfNoSizeOrADamagedBitmapIsLeftAsItIs) {
  EXPECT_EQ(FitWithin(Blank(50, 40), 0, 10).width, 50);
  Bitmap damaged = Blank(50, 40);
  damaged.rgba.resize(10);
  EXPECT_EQ(FitWithin(damaged, 10, 10).width, 50);
}

}  // namespace
}  // namespace trivium

#pragma once
// The software renderer's blits: anti-aliased rounded rectangles, coverage masks (text)
// and premultiplied pictures, drawn over an opaque RGBA frame. Kept apart from the scene
// walk so the pixel rules can be read (and measured) on their own.
#include <cstdint>
#include <vector>

namespace trivium::raster {

// Pixels are RGBA bytes in memory, read as one little-endian word: R | G << 8 | B << 16 | A << 24.
struct Target {
  std::uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;  // pixels per row
};

// Integer clip rectangle, half-open.
struct Clip {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x0 >= x1 || y0 >= y1; }
  Clip Intersect(const Clip& o) const;
};
Clip WholeOf(const Target& t);

// Straight colour, 0..255 per channel.
struct Rgb {
  int r = 255, g = 255, b = 255;
};

void Clear(Target& t, Rgb color);

// A rectangle with corners of radius `radius`, edges anti-aliased at fractional
// positions. `alpha` 0..1 multiplies everything.
void FillRoundRect(Target& t, const Clip& clip, float x0, float y0, float x1, float y1, float radius, Rgb color,
                   float alpha);

// A coverage mask (0..255 per pixel) in one colour, its top-left at (x, y), drawn at
// dstW x dstH (nearest sampling when that differs from the mask's size).
struct Mask {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> coverage;
};
void DrawMask(Target& t, const Clip& clip, const Mask& mask, int x, int y, int dstW, int dstH, Rgb color, float alpha);

// A premultiplied RGBA picture (same word layout as Target), tinted per channel, drawn
// into the rectangle (x, y, dstW, dstH) with rounded corners of `radius`.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
};
void DrawImage(Target& t, const Clip& clip, const Image& image, int x, int y, int dstW, int dstH, float radius,
               float tintR, float tintG, float tintB, float alpha);

// The same picture drawn into the rectangle (x, y, dstW, dstH) turned clockwise by `degrees`
// about its middle, nearest sampling, without tint; `round` draws only the circle inscribed in
// the rectangle (a picture whose corner radius makes it a disc).
void DrawImageTurned(Target& t, const Clip& clip, const Image& image, float x, float y, float dstW, float dstH,
                     float degrees, float alpha, bool round);

// Resamples straight RGBA bytes to a premultiplied picture of dstW x dstH: an area
// average when shrinking (no shimmer on flags shown small), bilinear when growing.
Image Resample(const std::uint8_t* rgba, int srcW, int srcH, int dstW, int dstH);

}  // namespace trivium::raster

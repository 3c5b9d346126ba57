#pragma once
// What the scene walk draws with: a clear, anti-aliased rounded rectangles, tinted text
// masks and pictures (rounded or turned), each within a clip. Two painters do it: the
// software one into an RGBA frame (raster.h, exact and the same on every machine, so
// screenshots and captures use it) and one through SDL's accelerated renderer (WebGL in
// a browser), for a window that must show 60 frames a second on a weak GPU.
//
// Coordinates are the frame's pixels as the scene walk computes them; the painter maps
// them to wherever it draws.
#include <memory>

#include "platform/sdl/raster.h"

namespace trivium {

// A texture a GPU painter made from a cached mask or picture. It lives in the cache entry
// beside the pixels it was made from, so it goes when the entry goes (or is remade), and
// its deleter knows how to free it. Empty for the software painter.
using PainterTexture = std::shared_ptr<void>;

struct CachedMask {
  raster::Mask mask;
  PainterTexture texture;
};

struct CachedImage {
  raster::Image image;
  PainterTexture texture;
};

class Painter {
 public:
  virtual ~Painter() = default;

  // The whole frame, the widest clip.
  virtual raster::Clip Whole() const = 0;
  virtual void Clear(raster::Rgb color) = 0;
  virtual void FillRoundRect(const raster::Clip& clip, float x0, float y0, float x1, float y1, float radius,
                             raster::Rgb color, float alpha) = 0;
  // The mask's coverage in one colour, drawn at (x, y) sized dstW x dstH.
  virtual void DrawMask(const raster::Clip& clip, CachedMask& mask, int x, int y, int dstW, int dstH, raster::Rgb color,
                        float alpha) = 0;
  // A premultiplied picture tinted per channel, in the rectangle with corners of `radius`.
  virtual void DrawImage(const raster::Clip& clip, CachedImage& image, int x, int y, int dstW, int dstH, float radius,
                         float tintR, float tintG, float tintB, float alpha) = 0;
  // The picture turned clockwise by `degrees` about the rectangle's middle; `round` keeps
  // only the circle inscribed in the rectangle.
  virtual void DrawImageTurned(const raster::Clip& clip, CachedImage& image, float x, float y, float dstW, float dstH,
                               float degrees, float alpha, bool round) = 0;
};

// The software painter over an RGBA frame: raster.h's blits, nothing else.
class RasterPainter final : public Painter {
 public:
  explicit RasterPainter(raster::Target target) : target_(target) {}

  raster::Clip Whole() const override { return raster::WholeOf(target_); }
  void Clear(raster::Rgb color) override { raster::Clear(target_, color); }
  void FillRoundRect(const raster::Clip& clip, float x0, float y0, float x1, float y1, float radius, raster::Rgb color,
                     float alpha) override {
    raster::FillRoundRect(target_, clip, x0, y0, x1, y1, radius, color, alpha);
  }
  void DrawMask(const raster::Clip& clip, CachedMask& mask, int x, int y, int dstW, int dstH, raster::Rgb color,
                float alpha) override {
    raster::DrawMask(target_, clip, mask.mask, x, y, dstW, dstH, color, alpha);
  }
  void DrawImage(const raster::Clip& clip, CachedImage& image, int x, int y, int dstW, int dstH, float radius,
                 float tintR, float tintG, float tintB, float alpha) override {
    raster::DrawImage(target_, clip, image.image, x, y, dstW, dstH, radius, tintR, tintG, tintB, alpha);
  }
  void DrawImageTurned(const raster::Clip& clip, CachedImage& image, float x, float y, float dstW, float dstH,
                       float degrees, float alpha, bool round) override {
    raster::DrawImageTurned(target_, clip, image.image, x, y, dstW, dstH, degrees, alpha, round);
  }

 private:
  raster::Target target_;
};

}  // namespace trivium

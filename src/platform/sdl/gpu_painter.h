#pragma once
// The painter that draws through an SDL_Renderer (OpenGL on the desktop, WebGL in a
// browser): masks and pictures become textures once, kept in their cache entries, tinted
// by the renderer at draw time; rounded rectangles and rounded pictures are triangle
// meshes with a one-pixel soft rim, so their edges are smooth as the software painter's.
// A frame of frame pixels is shown at `scale` from an offset in the renderer's output,
// the letterbox of the window.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sdl/painter.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace trivium {

class GpuPainter final : public Painter {
 public:
  explicit GpuPainter(SDL_Renderer* renderer);
  ~GpuPainter() override;
  GpuPainter(const GpuPainter&) = delete;
  GpuPainter& operator=(const GpuPainter&) = delete;

  // Where the frame goes: frameW x frameH frame pixels at (x, y) in the output, `scale`
  // output pixels per frame pixel. Drawing never leaves that rectangle.
  void Place(int frameW, int frameH, float x, float y, float scale);

  raster::Clip Whole() const override { return {0, 0, frameW_, frameH_}; }
  void Clear(raster::Rgb color) override;
  void FillRoundRect(const raster::Clip& clip, float x0, float y0, float x1, float y1, float radius, raster::Rgb color,
                     float alpha) override;
  void DrawMask(const raster::Clip& clip, CachedMask& mask, int x, int y, int dstW, int dstH, raster::Rgb color,
                float alpha) override;
  void DrawImage(const raster::Clip& clip, CachedImage& image, int x, int y, int dstW, int dstH, float radius,
                 float tintR, float tintG, float tintB, float alpha) override;
  void DrawImageTurned(const raster::Clip& clip, CachedImage& image, float x, float y, float dstW, float dstH,
                       float degrees, float alpha, bool round) override;

  // Textures made and still alive, for tests that check they go with their cache entries.
  struct Counts {
    int made = 0;
    int alive = 0;
  };
  Counts TextureCounts() const;

 private:
  struct Shape;
  SDL_Texture* TextureOf(CachedMask& mask);
  SDL_Texture* TextureOf(CachedImage& image);
  PainterTexture Keep(SDL_Texture* texture);
  bool SetClip(const raster::Clip& clip);
  void Mesh(const Shape& shape, SDL_Texture* texture);

  SDL_Renderer* renderer_;
  int frameW_ = 0, frameH_ = 0;
  float offsetX_ = 0, offsetY_ = 0, scale_ = 1;
  bool premultipliedBlend_ = true;  // false where the renderer cannot blend premultiplied pixels
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  int made_ = 0;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace trivium

/*
 * Draws rectangles, masks and pictures through an SDL renderer, mapping frame pixels to output
 * pixels by one scale and offset. Place has to come first: until then the frame is 0 x 0 and every
 * draw is clipped away. Each draw sets the clip, fetches its texture if it has one, then copies it
 * (masks) or sends triangles through Mesh (rectangles and pictures). Textures are made at first
 * use and owned by the cache entries. The blend support found in the constructor decides both how
 * pictures are uploaded and how Mesh colours them, and the two must agree.
 */
#include "platform/sdl/gpu_painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace trivium {
namespace {

// Pictures are premultiplied (raster::Resample makes them so): "over" is one + (1 - a).
SDL_BlendMode PremultipliedOver() {
  // The source colour is added as it is. Half-transparent white, stored as 128 in all four
  // channels, gives 128 over black; the ordinary blend would multiply by alpha again and give 64.
  return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                    SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// Clamped first, because a value above 1 would wrap in the cast; 0.5 becomes 128.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

}  // namespace

// A rectangle with rounded corners in frame pixels, turned by `degrees` about its middle,
// in one colour (straight, 0..1) that multiplies the texture when there is one.
struct GpuPainter::Shape {
  // Corners before turning; Mesh limits the radius to half the shorter side.
  float x0, y0, x1, y1, radius;
  float degrees = 0;
  float r = 1, g = 1, b = 1, a = 1;
  bool premultiplied = false;  // the colour is given premultiplied to the texture's blend
  bool mapped = false;         // the texture spans (u0, v0)-(u1, v1) instead of the shape
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

GpuPainter::GpuPainter(SDL_Renderer* renderer) : renderer_(renderer) {
  // A renderer without custom blending (SDL's software one) gets straight pictures instead.
  if (SDL_Texture* probe = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1)) {
    // SDL reports an error for a blend mode the renderer cannot do. If the probe itself cannot be
    // made, the flag keeps its default of true.
    premultipliedBlend_ = SDL_SetTextureBlendMode(probe, PremultipliedOver()) == 0;
    SDL_DestroyTexture(probe);
  }
}

GpuPainter::~GpuPainter() = default;

void GpuPainter::Place(int frameW, int frameH, float x, float y, float scale) {
  frameW_ = frameW;
  frameH_ = frameH;
  offsetX_ = x;
  offsetY_ = y;
  // Mesh divides by the scale, so it must stay above zero.
  scale_ = scale > 0 ? scale : 1;
}

GpuPainter::Counts GpuPainter::TextureCounts() const { return {made_, *alive_}; }

// A null texture still gets a deleter and so a use count of 1. TextureOf tests the count, not the
// pointer, and can thus tell a failed attempt from an entry never tried.
PainterTexture GpuPainter::Keep(SDL_Texture* texture) {
  if (!texture) return PainterTexture(static_cast<void*>(nullptr), [](void*) {});  // tried: not again
  ++made_;
  ++*alive_;
  // The count is shared, so a texture outliving the painter still counts down safely.
  return PainterTexture(texture, [alive = alive_](void* t) {
    // SDL frees a renderer's textures along with it, so the cache entries have to let go of theirs
    // before the renderer is destroyed.
    SDL_DestroyTexture(static_cast<SDL_Texture*>(t));
    --*alive;
  });
}

// Uploads once per entry: later changes to the mask are not seen while the entry holds its
// texture.
SDL_Texture* GpuPainter::TextureOf(CachedMask& cached) {
  if (cached.texture.use_count() == 0) {
    const raster::Mask& mask = cached.mask;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, mask.width, mask.height);
    if (texture) {
      // White, with the coverage as alpha: the colour comes from the colour modulation.
      std::vector<std::uint32_t> pixels(mask.coverage.size());
      for (std::size_t i = 0; i < pixels.size(); ++i) {
        // On a little-endian machine RGBA32 has alpha in the top byte, so coverage 128 gives
        // 0x80FFFFFF. Uncovered texels are white too, which keeps linear filtering from darkening
        // the edges.
        pixels[i] = 0x00FFFFFFu | (static_cast<std::uint32_t>(mask.coverage[i]) << 24);
      }
      // SDL reads width * height texels here, so the coverage must hold that many entries.
      SDL_UpdateTexture(texture, nullptr, pixels.data(), mask.width * 4);
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    cached.texture = Keep(texture);
  }
  return static_cast<SDL_Texture*>(cached.texture.get());
}

SDL_Texture* GpuPainter::TextureOf(CachedImage& cached) {
  if (cached.texture.use_count() == 0) {
    const raster::Image& image = cached.image;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (texture) {
      if (premultipliedBlend_) {
        SDL_UpdateTexture(texture, nullptr, image.pixels.data(), image.width * 4);
        SDL_SetTextureBlendMode(texture, PremultipliedOver());
      } else {
        std::vector<std::uint32_t> straight(image.pixels.size());
        for (std::size_t i = 0; i < straight.size(); ++i) {
          const std::uint32_t p = image.pixels[i];
          const std::uint32_t a = p >> 24;
          // Leaves the pixel at zero and avoids dividing by zero below.
          if (a == 0) continue;
          // Undoes the premultiplication with rounding: c = 64 at a = 128 gives 128. The limit of
          // 255 keeps a colour larger than its alpha from spilling into the next channel's bits.
          const auto un = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
          straight[i] = un(p & 0xFF) | (un((p >> 8) & 0xFF) << 8) | (un((p >> 16) & 0xFF) << 16) | (a << 24);
        }
        SDL_UpdateTexture(texture, nullptr, straight.data(), image.width * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
      }
      SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    cached.texture = Keep(texture);
  }
  return static_cast<SDL_Texture*>(cached.texture.get());
}

// On false the renderer still has its previous clip, so the caller must not draw. On true the clip
// stays set after the draw.
bool GpuPainter::SetClip(const raster::Clip& clip) {
  const raster::Clip c = clip.Intersect(Whole());
  if (c.Empty()) return false;
  // Each edge is rounded by itself, so clips that share an edge meet without gap or overlap: at
  // scale 1.5 and offset 0, 0..3 and 3..6 become 0..5 and 5..9.
  const int x0 = static_cast<int>(std::lround(static_cast<float>(c.x0) * scale_ + offsetX_));
  const int y0 = static_cast<int>(std::lround(static_cast<float>(c.y0) * scale_ + offsetY_));
  const int x1 = static_cast<int>(std::lround(static_cast<float>(c.x1) * scale_ + offsetX_));
  const int y1 = static_cast<int>(std::lround(static_cast<float>(c.y1) * scale_ + offsetY_));
  // An empty rectangle would turn clipping off altogether.
  if (x1 <= x0 || y1 <= y0) return false;
  const SDL_Rect rect{x0, y0, x1 - x0, y1 - y0};
  SDL_RenderSetClipRect(renderer_, &rect);
  return true;
}

void GpuPainter::Clear(raster::Rgb color) {
  if (!SetClip(Whole())) return;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(color.r), static_cast<Uint8>(color.g),
                         static_cast<Uint8>(color.b), 255);
  // Fills only the frame's rectangle; SDL_RenderClear would ignore the clip and paint the
  // letterbox too.
  const SDL_FRect all{offsetX_, offsetY_, static_cast<float>(frameW_) * scale_, static_cast<float>(frameH_) * scale_};
  SDL_RenderFillRectF(renderer_, &all);
}

// The shape as triangles: a fan over its inside, half an output pixel in from the edge, and
// a rim out to half a pixel beyond it that fades to nothing, which is how the software
// painter's coverage looks at one sample per pixel.
void GpuPainter::Mesh(const Shape& s, SDL_Texture* texture) {
  const float w = s.x1 - s.x0, h = s.y1 - s.y0;
  // Written this way round to turn away NaN as well; a zero size would divide by zero in the
  // texture coordinates.
  if (!(w > 0) || !(h > 0)) return;
  // Half an output pixel in frame pixels: 0.25 at scale 2.
  const float half = 0.5f / scale_;
  const float radius = std::clamp(s.radius, 0.0f, std::min(w, h) / 2);
  // A shape thinner than a pixel covers only part of one.
  const float thin = std::min(1.0f, w * scale_) * std::min(1.0f, h * scale_);
  const float radiusPx = radius * scale_;
  // Growing with the square root keeps the gap between chord and arc near 0.14 output pixels: a
  // radius of 16 takes 6 steps, one of 100 takes 15.
  const int steps = radiusPx < 1 ? 1 : std::clamp(static_cast<int>(std::ceil(std::sqrt(radiusPx) * 1.5f)), 2, 24);
  const int perCorner = steps + 1;
  const int ring = 4 * perCorner;

  const float cx = (s.x0 + s.x1) / 2, cy = (s.y0 + s.y1) / 2;
  const float turn = s.degrees * 3.14159265358979f / 180;
  const float cs = std::cos(turn), sn = std::sin(turn);
  const auto colour = [&](float coverage) {
    const float a = s.a * coverage * thin;
    // The premultiplied blend does not scale the colour by alpha, so it is done here; otherwise a
    // faded picture would come out too bright.
    if (s.premultiplied) return SDL_Color{Byte(s.r * a), Byte(s.g * a), Byte(s.b * a), Byte(a)};
    return SDL_Color{Byte(s.r), Byte(s.g), Byte(s.b), Byte(a)};
  };
  const SDL_Color inside = colour(1), outside = colour(0);
  const auto vertex = [&](float px, float py, SDL_Color c) {
    SDL_Vertex v;
    const float tx0 = s.mapped ? s.u0 : s.x0, ty0 = s.mapped ? s.v0 : s.y0;
    const float tw = s.mapped ? s.u1 - s.u0 : w, th = s.mapped ? s.v1 - s.v0 : h;
    // Taken from the point before turning, so the picture turns with its shape. The rim reaches
    // past the rectangle, and the clamp gives it the texture's edge.
    const float u = std::clamp((px - tx0) / tw, 0.0f, 1.0f), t = std::clamp((py - ty0) / th, 0.0f, 1.0f);
    const float dx = px - cx, dy = py - cy;
    // With y pointing down, positive degrees turn clockwise: at 90 a point right of the middle
    // goes below it.
    v.position.x = (cx + dx * cs - dy * sn) * scale_ + offsetX_;
    v.position.y = (cy + dx * sn + dy * cs) * scale_ + offsetY_;
    v.color = c;
    v.tex_coord.x = u;
    v.tex_coord.y = t;
    return v;
  };
  // Clearing keeps the capacity, so later meshes can reuse the memory.
  vertices_.clear();
  indices_.clear();
  // Vertex 0 is the middle, 1 to ring the inner outline, and the next ring vertices the outer one;
  // the indices below count on this order.
  vertices_.push_back(vertex(cx, cy, inside));
  // The inner outline, then the outer one, corner by corner clockwise from the top left.
  const auto outline = [&](float grow, float r, SDL_Color c) {
    // The middle is the limit, so the inner sides of a shape narrower than a pixel cannot cross:
    // for x 0 to 0.6 at scale 1 both land on 0.3.
    const float ox0 = std::min(cx, s.x0 - grow), ox1 = std::max(cx, s.x1 + grow);
    const float oy0 = std::min(cy, s.y0 - grow), oy1 = std::max(cy, s.y1 + grow);
    // With a radius of 0 all points of a corner coincide but keep their number, so the two
    // outlines still pair up one to one.
    const float rr = std::clamp(r, 0.0f, std::min(ox1 - ox0, oy1 - oy0) / 2);
    const float centres[4][2] = {
        {ox0 + rr, oy0 + rr}, {ox1 - rr, oy0 + rr}, {ox1 - rr, oy1 - rr}, {ox0 + rr, oy1 - rr}};
    for (int corner = 0; corner < 4; ++corner) {
      // Corner 0 starts at pi, pointing left, and sweeps a quarter turn to point up.
      const float start = static_cast<float>(corner + 2) * 3.14159265358979f / 2;
      for (int i = 0; i <= steps; ++i) {
        const float angle = start + static_cast<float>(i) / static_cast<float>(steps) * 3.14159265358979f / 2;
        vertices_.push_back(
            vertex(centres[corner][0] + rr * std::cos(angle), centres[corner][1] + rr * std::sin(angle), c));
      }
    }
  };
  outline(-half, radius - half, inside);
  // A square corner keeps its point outside; a round one grows with the edge.
  outline(half, radius > 0 ? radius + half : 0, outside);
  for (int i = 0; i < ring; ++i) {
    // The remainder closes the ring: with ring = 8 the last step joins 8 to 1, and 16 to 9
    // outside.
    const int a = 1 + i, b = 1 + (i + 1) % ring;
    indices_.insert(indices_.end(), {0, a, b});
    const int oa = a + ring, ob = b + ring;
    indices_.insert(indices_.end(), {a, oa, ob, a, ob, b});
  }
  SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
}

void GpuPainter::FillRoundRect(const raster::Clip& clip, float x0, float y0, float x1, float y1, float radius,
                               raster::Rgb color, float alpha) {
  if (alpha <= 0 || !SetClip(clip)) return;
  // Geometry without a texture takes the renderer's blend mode; pictures carry theirs in the
  // texture.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  Shape shape{x0, y0, x1, y1, radius};
  shape.r = static_cast<float>(color.r) / 255;
  shape.g = static_cast<float>(color.g) / 255;
  shape.b = static_cast<float>(color.b) / 255;
  shape.a = std::min(alpha, 1.0f);
  Mesh(shape, nullptr);
}

void GpuPainter::DrawMask(const raster::Clip& clip, CachedMask& mask, int x, int y, int dstW, int dstH,
                          raster::Rgb color, float alpha) {
  // SetClip comes last because it changes the renderer's state.
  if (alpha <= 0 || mask.mask.width <= 0 || mask.mask.height <= 0 || dstW <= 0 || dstH <= 0 || !SetClip(clip)) return;
  SDL_Texture* texture = TextureOf(mask);
  if (!texture) return;
  // The texture is shared by all draws of this entry and keeps the last colour and alpha, so both
  // are set each time.
  SDL_SetTextureColorMod(texture, static_cast<Uint8>(color.r), static_cast<Uint8>(color.g),
                         static_cast<Uint8>(color.b));
  SDL_SetTextureAlphaMod(texture, Byte(alpha));
  const SDL_FRect dst{static_cast<float>(x) * scale_ + offsetX_, static_cast<float>(y) * scale_ + offsetY_,
                      static_cast<float>(dstW) * scale_, static_cast<float>(dstH) * scale_};
  // A plain copy is enough, as the mask's coverage already holds its soft edges.
  SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
}

void GpuPainter::DrawImage(const raster::Clip& clip, CachedImage& image, int x, int y, int dstW, int dstH, float radius,
                           float tintR, float tintG, float tintB, float alpha) {
  if (alpha <= 0 || image.image.width <= 0 || image.image.height <= 0 || dstW <= 0 || dstH <= 0 || !SetClip(clip)) {
    return;
  }
  SDL_Texture* texture = TextureOf(image);
  if (!texture) return;
  Shape shape{static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + dstW), static_cast<float>(y + dstH),
              radius};
  shape.r = tintR;
  shape.g = tintG;
  shape.b = tintB;
  shape.a = std::min(alpha, 1.0f);
  // Has to match the way TextureOf uploaded the pixels.
  shape.premultiplied = premultipliedBlend_;
  Mesh(shape, texture);
}

void GpuPainter::DrawImageTurned(const raster::Clip& clip, CachedImage& image, float x, float y, float dstW, float dstH,
                                 float degrees, float alpha, bool round) {
  if (alpha <= 0 || image.image.width <= 0 || image.image.height <= 0 || !(dstW > 0) || !(dstH > 0) || !SetClip(clip)) {
    return;
  }
  SDL_Texture* texture = TextureOf(image);
  if (!texture) return;
  Shape shape{x, y, x + dstW, y + dstH, 0};
  if (round) {
    // Only the circle inscribed in the rectangle; the picture still spans the rectangle.
    const float r = std::min(dstW, dstH) / 2, cx = x + dstW / 2, cy = y + dstH / 2;
    // This assignment resets the other fields to their defaults, so angle and alpha are set after
    // the block.
    shape = {cx - r, cy - r, cx + r, cy + r, r};
    shape.mapped = true;
    // A 40 x 20 picture at (0, 0) gives a circle from x 10 to 30, which shows u from 0.25 to 0.75
    // instead of squeezing in the whole picture.
    shape.u0 = x;
    shape.v0 = y;
    shape.u1 = x + dstW;
    shape.v1 = y + dstH;
  }
  shape.degrees = degrees;
  shape.a = std::min(alpha, 1.0f);
  shape.premultiplied = premultipliedBlend_;
  Mesh(shape, texture);
}

}  // namespace trivium

// The blits run per pixel: even a debug build compiles them optimised, or every
// headless test run pays several times over for each frame it draws.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("O2")
#endif

#include "platform/sdl/raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__) && !defined(TRIVIUM_SCALAR_RESAMPLE)
#include <emmintrin.h>
#define TRIVIUM_RESAMPLE_SSE2 1
#else
#define TRIVIUM_RESAMPLE_SSE2 0
#endif

// Every blit blends onto an opaque frame, so "over" needs no destination alpha: each
// channel becomes s * a + d * (1 - a), done two channels at a time in one word with
// alpha on a 0..256 scale (so that full alpha is exact).

namespace trivium::raster {
namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;

std::uint32_t Pack(Rgb c) {
  return static_cast<std::uint32_t>(c.r) | (static_cast<std::uint32_t>(c.g) << 8) |
         (static_cast<std::uint32_t>(c.b) << 16) | kOpaque;
}

int Alpha256(float alpha) { return static_cast<int>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 256)); }

// d * (256 - a) / 256 + premultiplied source, where the source is already scaled by a.
inline std::uint32_t Over(std::uint32_t d, std::uint32_t srcRB, std::uint32_t srcG, std::uint32_t inv) {
  const std::uint32_t rb = ((((d & 0x00FF00FFu) * inv) >> 8) & 0x00FF00FFu) + srcRB;
  const std::uint32_t g = ((((d & 0x0000FF00u) * inv) >> 8) & 0x0000FF00u) + srcG;
  return (rb & 0x00FF00FFu) | (g & 0x0000FF00u) | kOpaque;
}

void SpanSolid(std::uint32_t* row, int x0, int x1, std::uint32_t color, int a256) {
  if (a256 <= 0 || x1 <= x0) return;
  if (a256 >= 256) {
    std::fill(row + x0, row + x1, color);
    return;
  }
  const auto a = static_cast<std::uint32_t>(a256);
  const std::uint32_t srcRB = (((color & 0x00FF00FFu) * a) >> 8) & 0x00FF00FFu;
  const std::uint32_t srcG = (((color & 0x0000FF00u) * a) >> 8) & 0x0000FF00u;
  const std::uint32_t inv = 256 - a;
  for (int x = x0; x < x1; ++x) row[x] = Over(row[x], srcRB, srcG, inv);
}

// Calls span(y, x0, x1, coverage 0..255) over a rounded rectangle. Rows away from the
// corners and the top and bottom edges are one full span with two edge pixels; the
// others are sampled at four heights, which smooths the nearly flat top of each arc.
template <class Span>
void ForEachCoverage(const Clip& clip, float x0, float y0, float x1, float y1, float radius, Span&& span) {
  if (!(x1 > x0) || !(y1 > y0)) return;
  const float r = std::clamp(radius, 0.0f, std::min(x1 - x0, y1 - y0) / 2);
  const int rowStart = std::max(clip.y0, static_cast<int>(std::floor(y0)));
  const int rowEnd = std::min(clip.y1, static_cast<int>(std::ceil(y1)));
  constexpr int kSub = 4;
  float left[kSub];
  float right[kSub];
  for (int y = rowStart; y < rowEnd; ++y) {
    const float fy = static_cast<float>(y);
    int n = 0;
    float weight = 1;
    if (fy >= y0 + r && fy + 1 <= y1 - r) {
      left[0] = x0;
      right[0] = x1;
      n = 1;
    } else {
      weight = 1.0f / kSub;
      for (int s = 0; s < kSub; ++s) {
        const float yc = fy + (static_cast<float>(s) + 0.5f) / kSub;
        if (yc < y0 || yc >= y1) continue;
        float dy = 0;
        if (yc < y0 + r) dy = y0 + r - yc;
        if (yc > y1 - r) dy = yc - (y1 - r);
        const float inset = r - std::sqrt(std::max(0.0f, r * r - dy * dy));
        left[n] = x0 + inset;
        right[n] = x1 - inset;
        ++n;
      }
      if (n == 0) continue;
    }
    float minL = left[0], maxL = left[0], minR = right[0], maxR = right[0];
    for (int s = 1; s < n; ++s) {
      minL = std::min(minL, left[s]);
      maxL = std::max(maxL, left[s]);
      minR = std::min(minR, right[s]);
      maxR = std::max(maxR, right[s]);
    }
    const int outerL = std::max(clip.x0, static_cast<int>(std::floor(minL)));
    const int outerR = std::min(clip.x1, static_cast<int>(std::ceil(maxR)));
    int innerL = std::clamp(static_cast<int>(std::ceil(maxL)), outerL, outerR);
    int innerR = std::clamp(static_cast<int>(std::floor(minR)), innerL, outerR);
    auto edge = [&](int x) {
      float c = 0;
      const float px = static_cast<float>(x);
      for (int s = 0; s < n; ++s) c += std::clamp(std::min(px + 1, right[s]) - std::max(px, left[s]), 0.0f, 1.0f);
      const int cov = static_cast<int>(c * weight * 255 + 0.5f);
      if (cov > 0) span(y, x, x + 1, cov);
    };
    for (int x = outerL; x < innerL; ++x) edge(x);
    if (innerR > innerL) span(y, innerL, innerR, static_cast<int>(static_cast<float>(n) * weight * 255 + 0.5f));
    for (int x = std::max(innerR, innerL); x < outerR; ++x) edge(x);
  }
}

// Source coordinate of each destination column or row when a mask or picture is drawn at
// another size: nearest sampling, in 16.16 fixed point.
struct Stepper {
  int start;
  std::uint32_t step;
  Stepper(int srcSize, int dstSize)
      : start(0),
        step(static_cast<std::uint32_t>((static_cast<std::uint64_t>(srcSize) << 16) /
                                        static_cast<std::uint64_t>(std::max(1, dstSize)))) {}
  int At(int i) const { return static_cast<int>((static_cast<std::uint64_t>(i) * step + step / 2) >> 16); }
};

}  // namespace

Clip Clip::Intersect(const Clip& o) const {
  return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

Clip WholeOf(const Target& t) { return {0, 0, t.width, t.height}; }

void Clear(Target& t, Rgb color) {
  const std::uint32_t c = Pack(color);
  for (int y = 0; y < t.height; ++y) std::fill_n(t.pixels + static_cast<std::ptrdiff_t>(y) * t.stride, t.width, c);
}

void FillRoundRect(Target& t, const Clip& clipIn, float x0, float y0, float x1, float y1, float radius, Rgb color,
                   float alpha) {
  const Clip clip = clipIn.Intersect(WholeOf(t));
  const int a256 = Alpha256(alpha);
  if (clip.Empty() || a256 == 0) return;
  const std::uint32_t c = Pack(color);
  ForEachCoverage(clip, x0, y0, x1, y1, radius, [&](int y, int sx0, int sx1, int cov) {
    SpanSolid(t.pixels + static_cast<std::ptrdiff_t>(y) * t.stride, sx0, sx1, c, (a256 * cov + 127) / 255);
  });
}

void DrawMask(Target& t, const Clip& clipIn, const Mask& mask, int x, int y, int dstW, int dstH, Rgb color,
              float alpha) {
  const int a256 = Alpha256(alpha);
  if (a256 == 0 || mask.width <= 0 || mask.height <= 0 || dstW <= 0 || dstH <= 0) return;
  const Clip clip = clipIn.Intersect(WholeOf(t)).Intersect({x, y, x + dstW, y + dstH});
  if (clip.Empty()) return;
  const std::uint32_t c = Pack(color);
  const std::uint32_t rb = c & 0x00FF00FFu;
  const std::uint32_t g = c & 0x0000FF00u;
  const auto blend = [&](std::uint32_t& px, std::uint32_t cov) {
    std::uint32_t a = (cov * static_cast<std::uint32_t>(a256) + 127) / 255;
    if (a >= 255) a = 256;
    px = Over(px, ((rb * a) >> 8) & 0x00FF00FFu, ((g * a) >> 8) & 0x0000FF00u, 256 - a);
  };
  if (dstW == mask.width && dstH == mask.height) {
    for (int py = clip.y0; py < clip.y1; ++py) {
      const std::uint8_t* src = &mask.coverage[static_cast<std::size_t>(py - y) * static_cast<std::size_t>(mask.width)];
      std::uint32_t* row = t.pixels + static_cast<std::ptrdiff_t>(py) * t.stride;
      for (int px = clip.x0; px < clip.x1; ++px) {
        if (const std::uint32_t cov = src[px - x]) blend(row[px], cov);
      }
    }
    return;
  }
  // Scaled (a label in a scale tween or a pulsing button): bilinear, so the glyphs stay
  // smooth while they grow and shrink. Positions in 16.16 fixed point, pixel centres.
  const auto stepX = static_cast<std::int64_t>((static_cast<std::int64_t>(mask.width) << 16) / dstW);
  const auto stepY = static_cast<std::int64_t>((static_cast<std::int64_t>(mask.height) << 16) / dstH);
  const auto tap = [&](int ix, int iy) -> std::uint32_t {
    if (ix < 0 || iy < 0 || ix >= mask.width || iy >= mask.height) return 0;
    return mask
        .coverage[static_cast<std::size_t>(iy) * static_cast<std::size_t>(mask.width) + static_cast<std::size_t>(ix)];
  };
  for (int py = clip.y0; py < clip.y1; ++py) {
    const std::int64_t v = (py - y) * stepY + stepY / 2 - 0x8000;
    const int iy = static_cast<int>(v >> 16);
    const auto fy = static_cast<std::uint32_t>((v >> 8) & 0xFF);
    std::uint32_t* row = t.pixels + static_cast<std::ptrdiff_t>(py) * t.stride;
    for (int px = clip.x0; px < clip.x1; ++px) {
      const std::int64_t u = (px - x) * stepX + stepX / 2 - 0x8000;
      const int ix = static_cast<int>(u >> 16);
      const auto fx = static_cast<std::uint32_t>((u >> 8) & 0xFF);
      const std::uint32_t top = tap(ix, iy) * (256 - fx) + tap(ix + 1, iy) * fx;
      const std::uint32_t bottom = tap(ix, iy + 1) * (256 - fx) + tap(ix + 1, iy + 1) * fx;
      const std::uint32_t cov = (top * (256 - fy) + bottom * fy + (1u << 15)) >> 16;
      if (cov) blend(row[px], cov);
    }
  }
}

void DrawImage(Target& t, const Clip& clipIn, const Image& image, int x, int y, int dstW, int dstH, float radius,
               float tintR, float tintG, float tintB, float alpha) {
  const int a256 = Alpha256(alpha);
  if (a256 == 0 || image.width <= 0 || image.height <= 0 || dstW <= 0 || dstH <= 0) return;
  const Clip clip = clipIn.Intersect(WholeOf(t));
  if (clip.Empty()) return;
  // The tint and the alpha scale the premultiplied source alike: one factor per channel.
  const auto factor = [&](float tint) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(tint, 0.0f, 1.0f) * static_cast<float>(a256)));
  };
  const std::uint32_t fr = factor(tintR), fg = factor(tintG), fb = factor(tintB);
  const auto fa = static_cast<std::uint32_t>(a256);
  const bool plain = fr == 256 && fg == 256 && fb == 256;
  const bool same = dstW == image.width && dstH == image.height;
  const Stepper sx(image.width, dstW);
  const Stepper sy(image.height, dstH);
  ForEachCoverage(clip, static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + dstW),
                  static_cast<float>(y + dstH), radius, [&](int py, int x0, int x1, int cov) {
                    const int iy = same ? py - y : std::min(image.height - 1, sy.At(py - y));
                    const std::uint32_t* src =
                        &image.pixels[static_cast<std::size_t>(iy) * static_cast<std::size_t>(image.width)];
                    std::uint32_t* row = t.pixels + static_cast<std::ptrdiff_t>(py) * t.stride;
                    const auto c = static_cast<std::uint32_t>(cov);
                    for (int px = x0; px < x1; ++px) {
                      const int ix = same ? px - x : std::min(image.width - 1, sx.At(px - x));
                      std::uint32_t s = src[ix];
                      std::uint32_t sa = s >> 24;
                      if (sa == 0) continue;
                      if (plain && fa == 256 && c == 255) {
                        if (sa == 255) {
                          row[px] = s;
                          continue;
                        }
                        row[px] = Over(row[px], s & 0x00FF00FFu, s & 0x0000FF00u, 256 - (sa + (sa >> 7)));
                        continue;
                      }
                      std::uint32_t r = s & 0xFF, g = (s >> 8) & 0xFF, b = (s >> 16) & 0xFF;
                      r = (r * fr) >> 8;
                      g = (g * fg) >> 8;
                      b = (b * fb) >> 8;
                      sa = (sa * fa) >> 8;
                      if (c != 255) {
                        r = r * c / 255;
                        g = g * c / 255;
                        b = b * c / 255;
                        sa = sa * c / 255;
                      }
                      row[px] = Over(row[px], r | (b << 16), g << 8, 256 - (sa + (sa >> 7)));
                    }
                  });
}

void DrawImageTurned(Target& t, const Clip& clipIn, const Image& image, float x, float y, float dstW, float dstH,
                     float degrees, float alpha, bool round) {
  const int a256 = Alpha256(alpha);
  if (a256 == 0 || image.width <= 0 || image.height <= 0 || dstW <= 0 || dstH <= 0) return;
  const Clip clip = clipIn.Intersect(WholeOf(t));
  if (clip.Empty()) return;
  const float cx = x + dstW / 2, cy = y + dstH / 2;
  const float rad = degrees * 3.14159265358979f / 180;
  const float cs = std::cos(rad), sn = std::sin(rad);
  // The turned rectangle's bounding box; each pixel in it looks up the image pixel it came
  // from. Along a row that point moves by a constant step, so a row is one span between the
  // two places where it enters and leaves the picture, walked in 16.16 fixed point.
  const float ex = (std::abs(dstW * cs) + std::abs(dstH * sn)) / 2;
  const float ey = (std::abs(dstW * sn) + std::abs(dstH * cs)) / 2;
  const int bx0 = std::max(clip.x0, static_cast<int>(std::floor(cx - ex)));
  const int bx1 = std::min(clip.x1, static_cast<int>(std::ceil(cx + ex)));
  const int by0 = std::max(clip.y0, static_cast<int>(std::floor(cy - ey)));
  const int by1 = std::min(clip.y1, static_cast<int>(std::ceil(cy + ey)));
  if (bx0 >= bx1 || by0 >= by1) return;
  const float toU = static_cast<float>(image.width) / dstW, toV = static_cast<float>(image.height) / dstH;
  const float du = cs * toU, dv = -sn * toV;  // image pixels per screen pixel along a row
  const float w = static_cast<float>(image.width), h = static_cast<float>(image.height);
  const auto fa = static_cast<std::uint32_t>(a256);
  for (int py = by0; py < by1; ++py) {
    const float dy = static_cast<float>(py) + 0.5f - cy;
    const float dx0 = static_cast<float>(bx0) + 0.5f - cx;
    // Where the row's first pixel lies in the image.
    float u = (dx0 * cs + dy * sn + dstW / 2) * toU;
    float v = (-dx0 * sn + dy * cs + dstH / 2) * toV;
    // The run of steps k with 0 <= u + k du < w and 0 <= v + k dv < h.
    float k0 = 0, k1 = static_cast<float>(bx1 - bx0);
    auto keep = [&](float start, float step, float limit) {
      if (std::abs(step) < 1e-6f) {
        if (start < 0 || start >= limit) k1 = -1;
        return;
      }
      float a = (0 - start) / step, b = (limit - start) / step;
      if (a > b) std::swap(a, b);
      k0 = std::max(k0, std::ceil(a));
      k1 = std::min(k1, std::ceil(b));
    };
    keep(u, du, w);
    keep(v, dv, h);
    if (round) {
      // A round picture turns within its circle: only the row's chord of it is drawn.
      const float r = std::min(dstW, dstH) / 2;
      if (std::abs(dy) >= r) continue;
      const float chord = std::sqrt(r * r - dy * dy);
      k0 = std::max(k0, std::ceil(cx - chord - 0.5f - static_cast<float>(bx0)));
      k1 = std::min(k1, std::floor(cx + chord - 0.5f - static_cast<float>(bx0)) + 1);
    }
    if (k1 <= k0) continue;
    const int first = static_cast<int>(k0), last = static_cast<int>(k1);
    std::int64_t fu = static_cast<std::int64_t>((u + du * k0) * 65536.0f);
    std::int64_t fv = static_cast<std::int64_t>((v + dv * k0) * 65536.0f);
    const auto fdu = static_cast<std::int64_t>(du * 65536.0f), fdv = static_cast<std::int64_t>(dv * 65536.0f);
    std::uint32_t* row = t.pixels + static_cast<std::ptrdiff_t>(py) * t.stride;
    const std::uint32_t* pixels = image.pixels.data();
    const auto iw = static_cast<std::uint32_t>(image.width), ih = static_cast<std::uint32_t>(image.height);
    for (int k = first; k < last; ++k, fu += fdu, fv += fdv) {
      // The span's ends are rounded; a step past the edge is skipped, not clamped.
      const auto ix = static_cast<std::uint32_t>(fu >> 16), iy = static_cast<std::uint32_t>(fv >> 16);
      if (ix >= iw || iy >= ih) continue;
      std::uint32_t s = pixels[iy * iw + ix];
      std::uint32_t sa = s >> 24;
      if (sa == 0) continue;
      const int px = bx0 + k;
      if (fa != 256) {
        const std::uint32_t r = ((s & 0xFF) * fa) >> 8, g = (((s >> 8) & 0xFF) * fa) >> 8,
                            b = (((s >> 16) & 0xFF) * fa) >> 8;
        sa = (sa * fa) >> 8;
        s = r | (g << 8) | (b << 16) | (sa << 24);
      }
      if (sa == 255) {
        row[px] = s | kOpaque;
        continue;
      }
      row[px] = Over(row[px], s & 0x00FF00FFu, s & 0x0000FF00u, 256 - (sa + (sa >> 7)));
    }
  }
}

Image Resample(const std::uint8_t* rgba, int srcW, int srcH, int dstW, int dstH) {
  Image out;
  if (srcW <= 0 || srcH <= 0 || dstW <= 0 || dstH <= 0) return out;
  out.width = dstW;
  out.height = dstH;
  out.pixels.resize(static_cast<std::size_t>(dstW) * static_cast<std::size_t>(dstH));

  // Per axis, each output sample is a weighted sum of a run of input samples: `count[i]`
  // samples from `first[i]`, weighed by the weights from `start[i]`.
  struct Taps {
    std::vector<int> first, count, start;
    std::vector<float> weights;
  };
  const auto taps = [](int src, int dst) {
    Taps t;
    t.first.resize(static_cast<std::size_t>(dst));
    t.count.resize(static_cast<std::size_t>(dst));
    t.start.resize(static_cast<std::size_t>(dst));
    const double scale = static_cast<double>(src) / dst;
    for (int i = 0; i < dst; ++i) {
      const auto at = static_cast<std::size_t>(i);
      t.start[at] = static_cast<int>(t.weights.size());
      if (scale > 1) {
        const double a = i * scale;
        const double b = a + scale;
        t.first[at] = static_cast<int>(std::floor(a));
        const int last = std::min(src - 1, static_cast<int>(std::ceil(b)) - 1);
        for (int j = t.first[at]; j <= last; ++j) {
          t.weights.push_back(static_cast<float>((std::min(b, j + 1.0) - std::max(a, static_cast<double>(j))) / scale));
        }
      } else {
        const double centre = (i + 0.5) * scale - 0.5;
        const int j0 = static_cast<int>(std::floor(centre));
        const float f = static_cast<float>(centre - j0);
        t.first[at] = std::clamp(j0, 0, src - 1);
        const int j1 = std::clamp(j0 + 1, 0, src - 1);
        if (j1 == t.first[at]) {
          t.weights.push_back(1.0f);
        } else {
          t.weights.push_back(1 - f);
          t.weights.push_back(f);
        }
      }
      t.count[at] = static_cast<int>(t.weights.size()) - t.start[at];
    }
    return t;
  };
  const Taps across = taps(srcW, dstW);
  const Taps down = taps(srcH, dstH);

  // The rows resampled across, premultiplied first so that transparent pixels lend no
  // colour to their neighbours. Only the few rows that one output row draws on are kept, in
  // a ring: the runs move down the picture and never back, and a whole picture's worth of
  // floats would cost more in fresh pages than the arithmetic.
  const int ringRows = *std::max_element(down.count.begin(), down.count.end());
  const std::size_t rowFloats = static_cast<std::size_t>(dstW) * 4;
  std::vector<float> ring(static_cast<std::size_t>(ringRows) * rowFloats);
  const auto ringRow = [&](int y) { return &ring[static_cast<std::size_t>(y % ringRows) * rowFloats]; };
  const auto resampleAcross = [&](int y) {
    const std::uint8_t* row = rgba + static_cast<std::size_t>(y) * static_cast<std::size_t>(srcW) * 4;
    float* dst = ringRow(y);
    for (int x = 0; x < dstW; ++x) {
      const auto at = static_cast<std::size_t>(x);
      const float* weights = &across.weights[static_cast<std::size_t>(across.start[at])];
      const std::uint8_t* p = row + static_cast<std::size_t>(across.first[at]) * 4;
#if TRIVIUM_RESAMPLE_SSE2
      // The same products and sums as below, the four channels of a pixel side by side.
      __m128 acc = _mm_setzero_ps();
      for (int k = 0; k < across.count[at]; ++k, p += 4) {
        const float w = weights[k] * p[3] / 255.0f;
        std::uint32_t bytes;
        std::memcpy(&bytes, p, 4);
        const __m128i wide = _mm_unpacklo_epi16(
            _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(bytes)), _mm_setzero_si128()), _mm_setzero_si128());
        acc = _mm_add_ps(acc, _mm_mul_ps(_mm_cvtepi32_ps(wide), _mm_setr_ps(w, w, w, weights[k])));
      }
      _mm_storeu_ps(dst + at * 4, acc);
#else
      float acc[4] = {0, 0, 0, 0};
      for (int k = 0; k < across.count[at]; ++k, p += 4) {
        const float w = weights[k] * p[3] / 255.0f;
        acc[0] += p[0] * w;
        acc[1] += p[1] * w;
        acc[2] += p[2] * w;
        acc[3] += weights[k] * p[3];
      }
      std::copy(acc, acc + 4, dst + at * 4);
#endif
    }
  };

  int rowsDone = 0;  // rows below this one are in the ring, or were and are no longer needed
  std::vector<const float*> rows(static_cast<std::size_t>(ringRows));
  for (int y = 0; y < dstH; ++y) {
    const auto at = static_cast<std::size_t>(y);
    const int first = down.first[at];
    const int count = down.count[at];
    for (rowsDone = std::max(rowsDone, first); rowsDone < first + count; ++rowsDone) resampleAcross(rowsDone);
    for (int k = 0; k < count; ++k) rows[static_cast<std::size_t>(k)] = ringRow(first + k);
    const float* weights = &down.weights[static_cast<std::size_t>(down.start[at])];
    std::uint32_t* dst = &out.pixels[at * static_cast<std::size_t>(dstW)];
    for (int x = 0; x < dstW; ++x) {
#if TRIVIUM_RESAMPLE_SSE2
      __m128 acc = _mm_setzero_ps();
      for (int k = 0; k < count; ++k) {
        const float* p = rows[static_cast<std::size_t>(k)] + static_cast<std::size_t>(x) * 4;
        acc = _mm_add_ps(acc, _mm_mul_ps(_mm_loadu_ps(p), _mm_set1_ps(weights[k])));
      }
      // Rounded as below (a half added, then truncated), and clamped to 0..255 by the two
      // saturating packs.
      const __m128i rounded = _mm_cvttps_epi32(_mm_add_ps(acc, _mm_set1_ps(0.5f)));
      const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(rounded, rounded), _mm_setzero_si128());
      const auto channels = static_cast<std::uint32_t>(_mm_cvtsi128_si32(packed));
      const std::uint32_t a = channels >> 24;
      const std::uint32_t r = std::min(a, channels & 0xFF);
      const std::uint32_t g = std::min(a, (channels >> 8) & 0xFF);
      const std::uint32_t b = std::min(a, (channels >> 16) & 0xFF);
#else
      float acc[4] = {0, 0, 0, 0};
      for (int k = 0; k < count; ++k) {
        const float* p = rows[static_cast<std::size_t>(k)] + static_cast<std::size_t>(x) * 4;
        for (int c = 0; c < 4; ++c) acc[c] += p[c] * weights[k];
      }
      const auto channel = [](float v) {
        return static_cast<std::uint32_t>(std::clamp(static_cast<int>(v + 0.5f), 0, 255));
      };
      const std::uint32_t a = channel(acc[3]);
      const std::uint32_t r = std::min(a, channel(acc[0]));
      const std::uint32_t g = std::min(a, channel(acc[1]));
      const std::uint32_t b = std::min(a, channel(acc[2]));
#endif
      dst[x] = r | (g << 8) | (b << 16) | (a << 24);
    }
  }
  return out;
}

}  // namespace trivium::raster

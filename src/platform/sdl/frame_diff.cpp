/*
 * Turns a frame into a list of plain paint calls, finds the rectangle in which two such lists can
 * give different pixels, and draws a list again inside a rectangle. Three vectors grow in step:
 * entry n of the calls, the masks and the images belongs to one call, with null where a call has
 * no such source. ChangedBetween pairs calls by position and joins the boxes of those that differ;
 * Replay goes through the calls in recorded order, since later ones paint over earlier ones.
 * Replay has to come before TakeCalls, which moves the calls out.
 */
#include "platform/sdl/frame_diff.h"

#include <algorithm>
#include <cmath>

namespace trivium {
namespace {

// The anti-aliased edge of a rectangle reaches into the pixel beyond a fractional edge;
// one more keeps the box on the safe side of any rounding.
constexpr int kEdge = 2;

// An empty clip must add nothing: min and max alone would join {0, 0, 0, 0} and {10, 10, 20, 20}
// into {0, 0, 20, 20}.
raster::Clip Union(const raster::Clip& a, const raster::Clip& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Rounds outwards before adding the margin, so x from 10.3 to 20.6 becomes 8 to 23.
raster::Clip Around(float x0, float y0, float x1, float y1) {
  return {static_cast<int>(std::floor(x0)) - kEdge, static_cast<int>(std::floor(y0)) - kEdge,
          static_cast<int>(std::ceil(x1)) + kEdge, static_cast<int>(std::ceil(y1)) + kEdge};
}

bool SameClip(const raster::Clip& a, const raster::Clip& b) {
  return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

}  // namespace

// Every field has to be compared, or a changed call would pass as equal and leave old pixels on
// screen. Sources are compared by address and size, not by content, so pixels must not be
// rewritten in place between frames.
bool PaintCall::operator==(const PaintCall& o) const {
  return kind == o.kind && round == o.round && SameClip(clip, o.clip) && std::equal(f, f + 6, o.f) &&
         std::equal(i, i + 4, o.i) && color.r == o.color.r && color.g == o.color.g && color.b == o.color.b &&
         alpha == o.alpha && source == o.source && sourcePixels == o.sourcePixels && sourceW == o.sourceW &&
         sourceH == o.sourceH;
}

raster::Clip PaintCall::Box() const {
  switch (kind) {
    case Kind::Clear: return clip;
    case Kind::RoundRect: return clip.Intersect(Around(f[0], f[1], f[2], f[3]));
    case Kind::Mask:
    case Kind::Image:
      return clip.Intersect(Around(static_cast<float>(i[0]), static_cast<float>(i[1]), static_cast<float>(i[0] + i[2]),
                                   static_cast<float>(i[1] + i[3])));
    case Kind::ImageTurned: {
      // Turned about its middle, it stays inside the circle through its corners.
      const float cx = f[0] + f[2] / 2, cy = f[1] + f[3] / 2;
      // Half the diagonal, whatever the angle: f = {10, 20, 30, 40} has its middle at (25, 40) and
      // r = 25, so the box before clipping is {-2, 13, 52, 67}.
      const float r = std::sqrt(f[2] * f[2] + f[3] * f[3]) / 2;
      return clip.Intersect(Around(cx - r, cy - r, cx + r, cy + r));
    }
  }
  // Reached only by a kind outside the enum; the whole clip is the widest answer.
  return clip;
}

void RecordingPainter::Clear(raster::Rgb color) {
  PaintCall call;
  call.kind = PaintCall::Kind::Clear;
  call.clip = whole_;
  call.color = color;
  calls_.push_back(call);
  masks_.push_back(nullptr);
  images_.push_back(nullptr);
}

void RecordingPainter::FillRoundRect(const raster::Clip& clip, float x0, float y0, float x1, float y1, float radius,
                                     raster::Rgb color, float alpha) {
  PaintCall call;
  call.kind = PaintCall::Kind::RoundRect;
  call.clip = clip;
  call.f[0] = x0, call.f[1] = y0, call.f[2] = x1, call.f[3] = y1, call.f[4] = radius;
  call.color = color;
  call.alpha = alpha;
  calls_.push_back(call);
  masks_.push_back(nullptr);
  images_.push_back(nullptr);
}

void RecordingPainter::DrawMask(const raster::Clip& clip, CachedMask& mask, int x, int y, int dstW, int dstH,
                                raster::Rgb color, float alpha) {
  PaintCall call;
  call.kind = PaintCall::Kind::Mask;
  call.clip = clip;
  // Corner and size here, while a rounded rectangle keeps two corners in f; Box and Replay read
  // the slots by kind and must change together with them.
  call.i[0] = x, call.i[1] = y, call.i[2] = dstW, call.i[3] = dstH;
  call.color = color;
  call.alpha = alpha;
  call.source = &mask;
  call.sourcePixels = mask.mask.coverage.data();
  call.sourceW = mask.mask.width;
  call.sourceH = mask.mask.height;
  calls_.push_back(call);
  masks_.push_back(&mask);
  images_.push_back(nullptr);
}

// Stores a copy of the call, so the caller has to fill in everything else first.
void RecordingPainter::RecordImageCall(PaintCall& call, CachedImage& image) {
  call.source = &image;
  call.sourcePixels = image.image.pixels.data();
  call.sourceW = image.image.width;
  call.sourceH = image.image.height;
  calls_.push_back(call);
  masks_.push_back(nullptr);
  images_.push_back(&image);
}

void RecordingPainter::DrawImage(const raster::Clip& clip, CachedImage& image, int x, int y, int dstW, int dstH,
                                 float radius, float tintR, float tintG, float tintB, float alpha) {
  PaintCall call;
  call.kind = PaintCall::Kind::Image;
  call.clip = clip;
  call.i[0] = x, call.i[1] = y, call.i[2] = dstW, call.i[3] = dstH;
  // For this kind f holds no position, so Box takes the rectangle from i.
  call.f[0] = radius, call.f[1] = tintR, call.f[2] = tintG, call.f[3] = tintB;
  call.alpha = alpha;
  RecordImageCall(call, image);
}

void RecordingPainter::DrawImageTurned(const raster::Clip& clip, CachedImage& image, float x, float y, float dstW,
                                       float dstH, float degrees, float alpha, bool round) {
  PaintCall call;
  call.kind = PaintCall::Kind::ImageTurned;
  call.clip = clip;
  // The angle makes a turning picture differ from frame to frame, though its box stays the same.
  call.f[0] = x, call.f[1] = y, call.f[2] = dstW, call.f[3] = dstH, call.f[4] = degrees;
  call.alpha = alpha;
  call.round = round;
  RecordImageCall(call, image);
}

void RecordingPainter::Replay(raster::Target target, const raster::Clip& dirty) const {
  for (std::size_t n = 0; n < calls_.size(); ++n) {
    const PaintCall& c = calls_[n];
    const raster::Clip clip = c.clip.Intersect(dirty).Intersect(raster::WholeOf(target));
    // Past this point the clip lies inside the target, which the pointer arithmetic below relies
    // on.
    if (clip.Empty()) continue;
    switch (c.kind) {
      case PaintCall::Kind::Clear: {
        // The clear of the part: the frame seen from the clip's corner, clip-sized.
        raster::Target part{target.pixels + static_cast<std::ptrdiff_t>(clip.y0) * target.stride + clip.x0,
                            clip.x1 - clip.x0, clip.y1 - clip.y0, target.stride};
        // The stride stays that of the whole frame, so each row steps over the pixels beside the
        // part. A clip at (10, 5) with a stride of 100 starts 510 elements in.
        raster::Clear(part, c.color);
        break;
      }
      case PaintCall::Kind::RoundRect:
        raster::FillRoundRect(target, clip, c.f[0], c.f[1], c.f[2], c.f[3], c.f[4], c.color, c.alpha);
        break;
      case PaintCall::Kind::Mask:
        raster::DrawMask(target, clip, masks_[n]->mask, c.i[0], c.i[1], c.i[2], c.i[3], c.color, c.alpha);
        break;
      case PaintCall::Kind::Image:
        raster::DrawImage(target, clip, images_[n]->image, c.i[0], c.i[1], c.i[2], c.i[3], c.f[0], c.f[1], c.f[2],
                          c.f[3], c.alpha);
        break;
      case PaintCall::Kind::ImageTurned:
        raster::DrawImageTurned(target, clip, images_[n]->image, c.f[0], c.f[1], c.f[2], c.f[3], c.f[4], c.alpha,
                                c.round);
        break;
    }
  }
}

// A call inserted early shifts the later ones, which then compare as different: the rectangle
// grows larger than needed but never misses a change.
raster::Clip ChangedBetween(const std::vector<PaintCall>& before, const std::vector<PaintCall>& after,
                            const raster::Clip& whole) {
  raster::Clip changed;
  const std::size_t common = std::min(before.size(), after.size());
  for (std::size_t n = 0; n < common; ++n) {
    if (before[n] == after[n]) continue;
    // Both boxes count: the old place must be repainted and the new one drawn. A move from x 0..10
    // to 20..30 gives 0..30.
    changed = Union(changed, Union(before[n].Box(), after[n].Box()));
  }
  // At most one of these two loops runs, for the tail of the longer list.
  for (std::size_t n = common; n < before.size(); ++n) changed = Union(changed, before[n].Box());
  for (std::size_t n = common; n < after.size(); ++n) changed = Union(changed, after[n].Box());
  return changed.Intersect(whole);
}

}  // namespace trivium

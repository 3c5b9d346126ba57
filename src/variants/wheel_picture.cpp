/*
 * Paints a wheel of equal segments into an RGBA bitmap and works out how far to turn it.
 * ComposeWheel makes a transparent square and has ComposeWheelRows fill it; a caller may also fill
 * it in bands, since no row depends on another. Painting, SegmentAtTop and TurnToSegment share one
 * convention: degrees run clockwise from the top, and segment k is centred at k * 360 / n.
 */
#include "variants/wheel_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace trivium {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct Rgba {
  float r, g, b, a;
};

Rgba Sample(const Bitmap& bitmap, float u, float v) {
  // u, v in 0..1 over the bitmap; nearest pixel, transparent outside.
  if (u < 0 || v < 0 || u >= 1 || v >= 1 || bitmap.width <= 0 || bitmap.height <= 0) return {0, 0, 0, 0};
  // A u just below 1 can round up to the full width when multiplied, so the index is held to the
  // last column.
  const int x = std::min(bitmap.width - 1, static_cast<int>(u * static_cast<float>(bitmap.width)));
  const int y = std::min(bitmap.height - 1, static_cast<int>(v * static_cast<float>(bitmap.height)));
  const std::uint8_t* p =
      &bitmap
           .rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap.width) + static_cast<std::size_t>(x)) *
                 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Colours are not premultiplied by alpha, hence the division by the joint alpha and the early
// return at zero. White at alpha 0.5 over opaque black gives opaque 0.5 grey.
Rgba Over(Rgba under, Rgba top) {
  const float a = top.a + under.a * (1 - top.a);
  if (a <= 0) return {0, 0, 0, 0};
  auto mixc = [&](float t, float u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
  return {mixc(top.r, under.r), mixc(top.g, under.g), mixc(top.b, under.b), a};
}

void Put(Bitmap& out, int x, int y, Rgba c) {
  std::uint8_t* p =
      &out.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) + static_cast<std::size_t>(x)) * 4];
  auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  p[0] = byte(c.r);
  p[1] = byte(c.g);
  p[2] = byte(c.b);
  p[3] = byte(c.a);
}

// Clockwise angle from the top, in degrees 0..360, of a point relative to the centre (y down).
float AngleFromTop(float dx, float dy) {
  // The swapped arguments put zero at the top: the point (1, 0) on the right gives 90, and (-1, 0)
  // gives -90, so 270.
  float deg = std::atan2(dx, -dy) * 180 / kPi;
  return deg < 0 ? deg + 360 : deg;
}

}  // namespace

Bitmap ComposeWheel(const std::vector<WheelSegment>& segments, const WheelLook& look) {
  Bitmap out;
  out.width = out.height = look.size;
  out.rgba.assign(static_cast<std::size_t>(look.size) * static_cast<std::size_t>(look.size) * 4, 0);
  ComposeWheelRows(segments, look, out, 0, look.size);
  return out;
}

// Fills rows y0 up to but not including y1, cut to the picture. The bitmap must already be
// look.size square; with no segments it stays untouched.
void ComposeWheelRows(const std::vector<WheelSegment>& segments, const WheelLook& look, Bitmap& out, int y0, int y1) {
  const int n = static_cast<int>(segments.size());
  if (n == 0) return;
  const float half = static_cast<float>(look.size) / 2;
  const float radius = half - 1;
  const float step = 360.0f / static_cast<float>(n);
  // Each segment's turn back to the top, once: the same values the pixels used to work out.
  std::vector<float> cosBack(static_cast<std::size_t>(n)), sinBack(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) {
    const float back = -static_cast<float>(k) * step * kPi / 180;
    cosBack[static_cast<std::size_t>(k)] = std::cos(back);
    sinBack[static_cast<std::size_t>(k)] = std::sin(back);
  }
  for (int y = std::max(0, y0); y < std::min(look.size, y1); ++y) {
    for (int x = 0; x < look.size; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - half;
      const float dy = static_cast<float>(y) + 0.5f - half;
      const float dist = std::sqrt(dx * dx + dy * dy);
      if (dist > radius + 0.5f) continue;
      const float edge = std::clamp(radius + 0.5f - dist, 0.0f, 1.0f);  // a soft outer edge
      if (dist > radius - look.rimWidth) {
        Rgba rim{look.rim.r, look.rim.g, look.rim.b, look.rim.a * edge};
        Put(out, x, y, rim);
        continue;
      }
      const float angle = AngleFromTop(dx, dy);
      // Half a step is added because segment 0 straddles the top. With four segments, 350 degrees
      // gives floor(395 / 90) = 4, which the remainder wraps to 0.
      const int k = static_cast<int>(std::floor((angle + step / 2) / step)) % n;
      const WheelSegment& seg = segments[static_cast<std::size_t>(k)];
      Rgba c{seg.color.r, seg.color.g, seg.color.b, 1};
      // The segment's own frame: turned back by its angle, its centre line points up.
      const float cb = cosBack[static_cast<std::size_t>(k)], sb = sinBack[static_cast<std::size_t>(k)];
      const float lx = dx * cb - dy * sb;
      const float ly = dx * sb + dy * cb;
      if (seg.tile) {
        const float side = look.tileSize * radius;
        const float cy = -look.tileRadius * radius;
        c = Over(c, Sample(*seg.tile, (lx + side / 2) / side, (ly - cy + side / 2) / side));
      }
      if (seg.name) {
        const float w = look.nameWidth * radius, h = look.nameHeight * radius;
        const float cy = -look.nameRadius * radius;
        const Rgba cover = Sample(*seg.name, (lx + w / 2) / w, (ly - cy + h / 2) / h);
        c = Over(c, {look.nameColor.r, look.nameColor.g, look.nameColor.b, cover.a});
      }
      // A thin divider along each segment's edges.
      const float off = std::abs(std::remainder(angle - step / 2, step)) * kPi / 180 * dist;
      // The angle to the nearest boundary times the distance is an arc length in pixels, so the
      // divider keeps its width from hub to rim. It is drawn last, over tile and name.
      if (off < 1.5f) c = Over(c, {look.divider.r, look.divider.g, look.divider.b, look.divider.a});
      Put(out, x, y, c);
    }
  }
}

int SegmentAtTop(float degrees, int segments) {
  if (segments <= 0) return 0;
  const float step = 360.0f / static_cast<float>(segments);
  // Turned clockwise by `degrees`, the top shows the wheel's own angle -degrees.
  float at = std::fmod(-degrees, 360.0f);
  // fmod keeps the sign of its first operand. For 90 degrees and four segments, -90 becomes 270,
  // and segment 3 is on top.
  if (at < 0) at += 360;
  return static_cast<int>(std::floor((at + step / 2) / step)) % segments;
}

// Turns only forward, by less than one turn plus wholeTurns. From 100 degrees to segment 1 of 4
// with 3 turns: -190 becomes 170, so the result is 100 + 170 + 1080 = 1350.
float TurnToSegment(float degrees, int k, int segments, int wholeTurns) {
  if (segments <= 0) return degrees;
  const float step = 360.0f / static_cast<float>(segments);
  const float wanted = -static_cast<float>(k) * step;  // the turn that puts k's centre at the top
  float extra = std::fmod(wanted - degrees, 360.0f);
  if (extra < 0) extra += 360;
  return degrees + extra + 360.0f * static_cast<float>(wholeTurns);
}

}  // namespace trivium

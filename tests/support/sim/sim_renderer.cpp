/*
 * Turns the element tree of a scene into pixels in two stages: a walk that gathers coloured
 * rectangles in drawing order, and a rasterizer that blends that list into a bitmap. Drawing the
 * screen does only the first stage and keeps the list; reading the screen does the second and
 * caches the bitmap until the next draw. A canvas goes through both stages at once, at the size
 * asked for, and leaves the kept screen untouched.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "support/sim/sim_host.h"

// Picture elements become flat rectangles of their colour times the alphas of the fade
// groups above them, blended back to front over the scene's clear colour. No text, no
// pictures' pixels: enough for a test to tell a marked screenshot from an unmarked one.

namespace trivium::sim {
namespace {

struct Fill {
  ScreenRect rect;
  Color color;
};

float FadeAlphaOf(const Element& e) {
  float alpha = 1;
  for (const auto& c : e.Components()) {
    if (auto* g = dynamic_cast<const FadeGroup*>(c.get())) alpha *= g->alpha;
  }
  return alpha;
}

// Out is a template parameter because the vectors hold the renderer's private Fill, which a free
// function cannot name. An element is pushed before its children, so children blend over it.
template <class Out>
void CollectFills(const Element& e, float alpha, bool skipOffscreen, Out& out) {
  // Returning here drops the whole subtree, not just this element.
  if (!e.ActiveSelf() || (skipOffscreen && e.Offscreen())) return;
  alpha *= FadeAlphaOf(e);
  for (const auto& c : e.Components()) {
    auto* p = dynamic_cast<const Picture*>(c.get());
    if (!p || (!p->picture && !p->drawWithoutPicture)) continue;
    ScreenRect r = e.WorldRect();
    // Only the width shrinks, so the left edge stays put; an amount of 0 leaves no width and the
    // fill is dropped below.
    if (p->fillMethod == static_cast<int>(FillMethod::Horizontal)) r.w *= std::clamp(p->fillAmount, 0.0f, 1.0f);
    Color color = p->color;
    color.a *= alpha;
    if (r.w > 0 && r.h > 0 && color.a > 0) out.push_back({r, color});
  }
  for (const auto& child : e.Children()) CollectFills(*child, alpha, skipOffscreen, out);
}

std::uint8_t Channel(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

template <class Fills>
Bitmap Rasterize(const Fills& fills, Color clear, int width, int height) {
  Bitmap bitmap;
  bitmap.width = width;
  bitmap.height = height;
  bitmap.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  const std::uint8_t background[4] = {Channel(clear.r), Channel(clear.g), Channel(clear.b), 255};
  for (std::size_t i = 0; i < bitmap.rgba.size(); i += 4) std::memcpy(&bitmap.rgba[i], background, 4);

  const float sx = static_cast<float>(width) / static_cast<float>(kScreenWidth);
  const float sy = static_cast<float>(height) / static_cast<float>(kScreenHeight);
  for (const auto& fill : fills) {
    // A pixel belongs to a rectangle when its centre does.
    const int x0 = std::max(0, static_cast<int>(std::ceil(fill.rect.x * sx - 0.5f)));
    // The end is exclusive, so rectangles that share an edge never blend the same pixel twice: at
    // scale 1, x 10 and width 5 cover pixels 10 to 14.
    const int x1 = std::min(width, static_cast<int>(std::ceil((fill.rect.x + fill.rect.w) * sx - 0.5f)));
    const int y0 = std::max(0, static_cast<int>(std::ceil(fill.rect.y * sy - 0.5f)));
    const int y1 = std::min(height, static_cast<int>(std::ceil((fill.rect.y + fill.rect.h) * sy - 0.5f)));
    if (x0 >= x1 || y0 >= y1) continue;
    // Integer blending in 1/256ths: rounding as (v * 256 + 128) / 256.
    const int a = static_cast<int>(std::lround(std::clamp(fill.color.a, 0.0f, 1.0f) * 256));
    // White at alpha 0.5 over black: a is 128, and (255 * 128 + 128) >> 8 gives 128.
    const int src[3] = {Channel(fill.color.r) * a, Channel(fill.color.g) * a, Channel(fill.color.b) * a};
    for (int y = y0; y < y1; ++y) {
      std::uint8_t* px = &bitmap.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x0) * 4];
      for (int x = x0; x < x1; ++x, px += 4) {
        px[0] = static_cast<std::uint8_t>((src[0] + px[0] * (256 - a) + 128) >> 8);
        px[1] = static_cast<std::uint8_t>((src[1] + px[1] * (256 - a) + 128) >> 8);
        px[2] = static_cast<std::uint8_t>((src[2] + px[2] * (256 - a) + 128) >> 8);
      }
    }
  }
  return bitmap;
}

}  // namespace

void SimRenderer::RenderScreen(Scene& scene) {
  ++screenRenders;
  screenFills_.clear();
  CollectFills(scene.Root(), 1.0f, /*skipOffscreen=*/true, screenFills_);
  screenClear_ = scene.clearColor;
  rendered_ = true;
  screenStale_ = true;
  // Called last, so a callback that reads the screen gets this frame.
  if (onScreen) onScreen(scene);
}

Result<Bitmap> SimRenderer::RenderCanvas(Element& canvas, int width, int height) {
  ++canvasRenders;
  if (failCanvasRenders) return MakeError("the canvas could not be rendered (simulated failure)");
  if (width <= 0 || height <= 0) return MakeError("cannot render a canvas into an empty bitmap");
  float alpha = 1;
  // Starts at the parent, since CollectFills applies the canvas's own fade groups; starting at the
  // canvas would count them twice.
  for (const Element* e = canvas.Parent(); e; e = e->Parent()) alpha *= FadeAlphaOf(*e);
  std::vector<Fill> fills;
  CollectFills(canvas, alpha, /*skipOffscreen=*/false, fills);
  return Rasterize(fills, canvas.GetScene().clearColor, width, height);
}

Result<Bitmap> SimRenderer::ReadScreen() {
  if (!rendered_) return MakeError("nothing has been rendered yet");
  if (screenStale_) {
    screen_ = Rasterize(screenFills_, screenClear_, kScreenWidth, kScreenHeight);
    screenStale_ = false;
  }
  return screen_;
}

}  // namespace trivium::sim

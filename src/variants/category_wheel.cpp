/*
 * Draws a wheel with one segment for each of the controller's GameCategories and turns it in step
 * with the roulette. Start composes the picture once the controller and Picture are found. Update
 * then compares the controller's flags with spinning_: a change to spinning calls BeginSpin, which
 * predicts the pick and fixes the start and end angles, and a change back calls Land, which
 * corrects a wrong stop. At rest PointAtNamedRecord follows the name label. Turns go through
 * SetAngle, which keeps angle_ and the element's rotation equal.
 */
#include "variants/category_wheel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/clock.h"
#include "core/scene/element.h"
#include "core/scene/scene.h"
#include "core/scene/ui.h"
#include "core/services/host.h"
#include "core/services/random.h"
#include "core/services/renderer.h"
#include "quiz/play_effect.h"
#include "variants/demo2_controller.h"
#include "variants/demo2_xml_downloader.h"
#include "variants/wheel_picture.h"

namespace trivium {

namespace {

// The turn lasts step times passes times records: with 6 records 0.1 * 4 * 6 = 2.4 s. Both values
// have to match the roulette's pace, or the wheel stops before or after the pick appears.
constexpr double kRouletteStep = 0.1;  // seconds per record shown
constexpr int kRoulettePasses = 4;

// The names, drawn light on the scene's clear colour, turned into coverage masks.
std::vector<Bitmap> RenderNames(Element& owner, const std::vector<std::string>& names, int w, int h, float fontSize) {
  // If rendering fails these masks are returned unfilled, and Compose leaves out a name whose mask
  // has no width.
  std::vector<Bitmap> out(names.size());
  Scene& scene = owner.GetScene();
  Element& canvas = scene.Root().AddChild("WheelNames");
  canvas.SetOffscreen(true);
  std::vector<Element*> rows;
  for (std::size_t i = 0; i < names.size(); ++i) {
    Element& row = canvas.AddChild("WheelName" + std::to_string(i));
    row.layout.anchorMin = row.layout.anchorMax = {0, 1};
    row.layout.pivot = {0, 1};
    // Rows are stacked downwards with a gap of 8: at h = 40 they start at 0, -48 and -96.
    row.layout.anchoredPosition = {0, -static_cast<float>(i) * static_cast<float>(h + 8)};
    row.layout.sizeDelta = {static_cast<float>(w), static_cast<float>(h)};
    Label& label = row.Add<Label>();
    label.text = names[i];
    label.fontSize = fontSize;
    label.bold = true;
    label.maxLines = 2;
    label.shrinkToFit = true;
    label.color = {1, 1, 1, 1};
    rows.push_back(&row);
  }
  Renderer& renderer = owner.GetScene().GetHost().renderer;
  auto drawn = renderer.RenderCanvas(canvas, renderer.ScreenWidth(), renderer.ScreenHeight());
  // The canvas stays in the scene, switched off, because the rows' rectangles are still read
  // below.
  canvas.SetActive(false);
  if (!drawn) return out;
  const Bitmap& all = drawn.Value();
  const auto bg = scene.clearColor;
  // The brightest channel stands for brightness, and cover is its share of the way from background
  // to white. With a base of 0.2, a pixel at 0.8 gives 0.6 / 0.8 = 0.75, an alpha of 191. A base
  // of 1 leaves no contrast, so cover is 0.
  const float base = std::max({bg.r, bg.g, bg.b});
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ScreenRect r = rows[i]->WorldRect();
    Bitmap& mask = out[i];
    mask.width = w;
    mask.height = h;
    // Starts as opaque white; the loop overwrites only the alpha byte of each pixel.
    mask.rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 255);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const int sx = static_cast<int>(r.x) + x, sy = static_cast<int>(r.y) + y;
        float cover = 0;
        // Rows can reach beyond the rendered bitmap; pixels out there count as uncovered.
        if (sx >= 0 && sy >= 0 && sx < all.width && sy < all.height) {
          const std::uint8_t* p = &all.rgba[(static_cast<std::size_t>(sy) * static_cast<std::size_t>(all.width) +
                                             static_cast<std::size_t>(sx)) *
                                            4];
          const float lum = std::max({p[0], p[1], p[2]}) / 255.0f;
          cover = base < 1 ? std::clamp((lum - base) / (1 - base), 0.0f, 1.0f) : 0;
        }
        mask.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4 + 3] =
            static_cast<std::uint8_t>(std::lround(cover * 255));
      }
    }
  }
  return out;
}

}  // namespace

void CategoryWheel::Reflect(FieldVisitor& v) {
  v.ColorValue("SegmentColor", SegmentColor);
  v.ColorValue("AltColor", AltColor);
  v.ColorValue("OddColor", OddColor);
  v.Int("WholeTurns", WholeTurns, FieldRole::Editor, {0, 20});
  v.Float("NameFontSize", NameFontSize, FieldRole::Editor, {8, 96});
  v.View("PickCaption", PickCaption, ViewNeed::Optional);
  v.Float("angle", angle_, FieldRole::State);
  v.Bool("spinning", spinning_, FieldRole::State);
  v.Int("unforeseen", unforeseen_, FieldRole::State);
}

void CategoryWheel::Start() {
  controller_ = GetScene().FindAny<Demo2Controller>();
  picture_ = GetElement().Get<Picture>();
  // Needs both pointers set above, and draws the categories as they stand at this moment.
  Compose();
  PointAtNamedRecord();
}

int CategoryWheel::Count() const {
  const Demo2Controller* c = controller_.Get();
  return c ? static_cast<int>(c->GameCategories.size()) : 0;
}

int CategoryWheel::SegmentAtPointer() const { return SegmentAtTop(angle_, Count()); }

void CategoryWheel::Compose() {
  Demo2Controller* c = controller_.Get();
  if (!c || !picture_) return;
  const int n = Count();
  WheelLook look;
  const ScreenRect box = GetElement().UnscaledWorldRect();
  // The shorter side sets the size, but never below 64. A box of 600 by 640 gives 600 and a radius
  // of 299, from which the name boxes are scaled.
  look.size = std::max(64, static_cast<int>(std::lround(std::min(box.w, box.h))));
  const float radius = static_cast<float>(look.size) / 2 - 1;
  std::vector<std::string> names;
  // A null record still adds an empty name, so that names, masks and segments share one index.
  for (const auto* record : c->GameCategories) names.push_back(record ? record->Name : std::string());
  const int nameW = static_cast<int>(look.nameWidth * radius), nameH = static_cast<int>(look.nameHeight * radius);
  const std::vector<Bitmap> masks = RenderNames(GetElement(), names, nameW, nameH, NameFontSize);
  std::vector<WheelSegment> segments;
  // With 5 records the colours run Segment, Alt, Segment, Alt, Odd; with 4 they simply alternate.
  // The segments point into masks, which therefore has to live until ComposeWheel is done.
  for (int k = 0; k < n; ++k) {
    const Demo2XmlDownloader* record = c->GameCategories[static_cast<std::size_t>(k)];
    WheelSegment seg;
    // The sprite keeps its pixels once decoded, so the tile outlives the composing.
    seg.tile = record && record->CategoryImage ? record->CategoryImage->Pixels().get() : nullptr;
    seg.name = masks[static_cast<std::size_t>(k)].width > 0 ? &masks[static_cast<std::size_t>(k)] : nullptr;
    // Neighbours differ, also across the top where the last meets the first.
    seg.color = (n % 2 == 1 && k == n - 1) ? OddColor : (k % 2 == 0 ? SegmentColor : AltColor);
    segments.push_back(seg);
  }
  auto wheel = std::make_shared<Bitmap>(ComposeWheel(segments, look));
  sprite_ = std::make_shared<Sprite>();
  sprite_->name = "category wheel";
  sprite_->bitmap = std::move(wheel);
  picture_->picture = sprite_;
}

void CategoryWheel::Update() {
  Demo2Controller* c = controller_.Get();
  if (!c) return;
  // At least two records are required because BeginSpin draws until the pick differs from c->c,
  // which might never happen with one.
  const bool spinning = c->Playing && !c->CategoryShow && Count() >= 2;
  if (spinning && !spinning_) BeginSpin();
  if (!spinning && spinning_) Land();
  if (!spinning_) {
    PointAtNamedRecord();
    return;
  }
  const double now = GetHost().clock.Time();
  const float t = EffectProgress(now, start_, end_ - start_);
  // Computed from the fixed end points rather than added up, so uneven frames do not shift the
  // stop. to_ may exceed 360; SetAngle wraps it.
  SetAngle(from_ + (to_ - from_) * EaseOutCubic(t));
  // The pick is shown in this frame once the last step's wait is over.
  if (auto* caption = PickCaption ? PickCaption->Get<FadeGroup>() : nullptr) caption->alpha = t >= 1 ? 1.0f : 0.0f;
}

// The roulette has just shown its first record (it starts inside the press): it shows every
// record four times, 0.1 s apart, and then draws the pick, different from the last one.
void CategoryWheel::BeginSpin() {
  Demo2Controller* c = controller_.Get();
  const int n = Count();
  spinning_ = true;
  start_ = GetHost().clock.Time();
  end_ = start_ + kRouletteStep * kRoulettePasses * n;
  foreseen_ = -1;
  // Drawing from a fork leaves the shared generator untouched, so the roulette can still draw the
  // same number later. The loop must therefore draw exactly as the roulette does; another draw
  // from the shared generator in between makes the forecast wrong, which Land puts right.
  if (auto copy = GetHost().random.Fork()) {
    int pick = 0;
    do {
      pick = copy->Range(0, n);
    } while (pick == c->c);
    foreseen_ = pick;
  }
  from_ = angle_;
  // Without a forecast the wheel makes whole turns and stops where it began: from 30 with
  // WholeTurns 4 it runs to 1470, which wraps to 30.
  to_ = foreseen_ >= 0 ? TurnToSegment(angle_, foreseen_, n, WholeTurns)
                       : angle_ + 360.0f * static_cast<float>(WholeTurns);
}

void CategoryWheel::Land() {
  spinning_ = false;
  Demo2Controller* c = controller_.Get();
  // Restores the caption even if the spin ended before t reached 1.
  if (auto* caption = PickCaption ? PickCaption->Get<FadeGroup>() : nullptr) caption->alpha = 1;
  if (!c || SegmentAtPointer() == c->r) return;
  // Counts the landings where the wheel was not on segment c->r, before it is turned there without
  // extra whole turns.
  ++unforeseen_;
  SetAngle(TurnToSegment(angle_, c->r, Count(), 0));
}

// At rest the wheel shows the record that the page names (record 0 when the screen opens,
// the pick after it, the same pick again after a failed download).
void CategoryWheel::PointAtNamedRecord() {
  Demo2Controller* c = controller_.Get();
  if (!c || !c->CategoryName) return;
  const Label* name = c->CategoryName->Get<Label>();
  if (!name || name->text == named_) return;
  // Stored before the search, so a name that matches no record is not looked for again until the
  // text changes. Among records of equal name the first wins.
  named_ = name->text;
  for (int k = 0; k < Count(); ++k) {
    const Demo2XmlDownloader* record = c->GameCategories[static_cast<std::size_t>(k)];
    if (record && record->Name == name->text) {
      // A wheel already on the right segment keeps its exact angle.
      if (SegmentAtPointer() != k) SetAngle(TurnToSegment(angle_, k, Count(), 0));
      return;
    }
  }
}

void CategoryWheel::SetAngle(float degrees) {
  // Kept within one turn, so a long session does not lose precision.
  angle_ = std::fmod(degrees, 360.0f);
  // fmod keeps the sign: -30 stays -30 and becomes 330 here, while 750 has already become 30.
  if (angle_ < 0) angle_ += 360;
  GetElement().rotation = angle_;
}

}  // namespace trivium

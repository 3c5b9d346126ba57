#include "variants/category_wheel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/clock.h"
#include "core/jobs.h"
#include "core/player_settings.h"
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
  v.Int("MostNamedSegments", MostNamedSegments, FieldRole::Editor, {0, 64});
  v.Float("angle", angle_, FieldRole::State);
  v.Bool("spinning", spinning_, FieldRole::State);
  v.Int("unforeseen", unforeseen_, FieldRole::State);
}

CategoryWheel::CategoryWheel() = default;
CategoryWheel::~CategoryWheel() = default;

void CategoryWheel::Awake() { GetHost().scheduler.Start(this, ComposeAhead()); }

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

// What the drawing holds until the picture is made: the look, the segments and what they
// point at (the tiles' pixels, the names' masks), the picture, and the band of rows on the
// worker. A band touches only its own rows and reads only what no one changes any more.
struct CategoryWheel::Drawing {
  WheelLook look;
  std::vector<WheelSegment> segments;
  std::vector<SpritePtr> tileSprites;
  std::vector<std::shared_ptr<const Bitmap>> tiles;
  std::vector<bool> tileRead;
  std::vector<std::string> names;
  std::vector<Bitmap> masks;
  bool namesDrawn = false;
  std::shared_ptr<Bitmap> out;
  int nextRow = 0;
  Job band;  // the band of rows on the job system
};

namespace {

constexpr int kQuietFrames = 3;  // the home page's first frames are left alone
constexpr int kRowsAFrame = 48;  // a band: about 2 ms of the 720 rows

}  // namespace

bool CategoryWheel::BeginDrawing() {
  if (drawing_) return true;
  if (!controller_) controller_ = GetScene().FindAny<Demo2Controller>();
  if (!picture_) picture_ = GetElement().Get<Picture>();
  Demo2Controller* c = controller_.Get();
  if (!c || !picture_) return false;
  auto d = std::make_shared<Drawing>();
  const int n = Count();
  const ScreenRect box = GetElement().UnscaledWorldRect();
  d->look.size = std::max(64, static_cast<int>(std::lround(std::min(box.w, box.h))));
  for (const auto* record : c->GameCategories) {
    d->names.push_back(record ? record->Name : std::string());
    d->tileSprites.push_back(record ? record->CategoryImage : nullptr);
  }
  d->tiles.resize(static_cast<std::size_t>(n));
  d->tileRead.assign(static_cast<std::size_t>(n), false);
  d->out = std::make_shared<Bitmap>();
  d->out->width = d->out->height = d->look.size;
  d->out->rgba.assign(static_cast<std::size_t>(d->look.size) * static_cast<std::size_t>(d->look.size) * 4, 0);
  drawing_ = std::move(d);
  return true;
}

void CategoryWheel::ReadTile(std::size_t k) {
  Drawing& d = *drawing_;
  if (d.tileRead[k]) return;
  d.tileRead[k] = true;
  // The sprite keeps its pixels once decoded, and the drawing keeps them besides.
  if (const SpritePtr& tile = d.tileSprites[k]) d.tiles[k] = tile->Pixels();
}

void CategoryWheel::DrawNames() {
  Drawing& d = *drawing_;
  if (d.namesDrawn) return;
  d.namesDrawn = true;
  const float radius = static_cast<float>(d.look.size) / 2 - 1;
  const int nameW = static_cast<int>(d.look.nameWidth * radius), nameH = static_cast<int>(d.look.nameHeight * radius);
  const int n = static_cast<int>(d.names.size());
  if (n <= MostNamedSegments) {
    d.masks = RenderNames(GetElement(), d.names, nameW, nameH, NameFontSize);
  } else {
    d.masks.assign(d.names.size(), Bitmap{});
  }
  for (int k = 0; k < n; ++k) {
    WheelSegment seg;
    const auto kk = static_cast<std::size_t>(k);
    seg.tile = d.tiles[kk].get();
    seg.name = d.masks[kk].width > 0 ? &d.masks[kk] : nullptr;
    // Neighbours differ, also across the top where the last meets the first.
    seg.color = (n % 2 == 1 && k == n - 1) ? OddColor : (k % 2 == 0 ? SegmentColor : AltColor);
    d.segments.push_back(seg);
  }
}

// The rest of the drawing, here and now: what the home page's frames did not get to.
void CategoryWheel::Compose() {
  if (sprite_ || !BeginDrawing()) return;
  Drawing& d = *drawing_;
  d.band.Wait();
  d.band = Job();
  for (std::size_t k = 0; k < d.tiles.size(); ++k) ReadTile(k);
  DrawNames();
  if (d.nextRow < d.look.size) {
    rowsAtStart_ += d.look.size - d.nextRow;
    ComposeWheelRows(d.segments, d.look, *d.out, d.nextRow, d.look.size);
    d.nextRow = d.look.size;
  }
  sprite_ = std::make_shared<Sprite>();
  sprite_->name = "category wheel";
  sprite_->bitmap = std::move(d.out);
  picture_->picture = sprite_;
  drawing_.reset();
}

Routine CategoryWheel::ComposeAhead() {
  for (int i = 0; i < kQuietFrames; ++i) co_await WaitNextFrame{};
  if (sprite_ || !BeginDrawing()) co_return;
  // The tiles go to a lane of their own, one after another, and each is read once it is
  // done. A frame that draws a tile first waits for it, as the screen's first frame would.
  tiles_ = std::make_unique<JobLane>(GetHost().jobs, "wheel-tiles");
  for (const SpritePtr& tile : drawing_->tileSprites) {
    if (tile) tile->DecodeAheadOn(*tiles_);
  }
  for (std::size_t k = 0; k < drawing_->tiles.size(); ++k) {
    if (const SpritePtr& tile = drawing_->tileSprites[k]) {
      while (drawing_ && tile->Decoding()) co_await WaitNextFrame{};
    }
    if (!drawing_) co_return;  // the screen opened and made the rest
    ReadTile(k);
  }
  DrawNames();
  co_await WaitNextFrame{};
  while (drawing_ && drawing_->nextRow < drawing_->look.size) {
    Drawing& d = *drawing_;
    const int y0 = d.nextRow, y1 = std::min(d.look.size, y0 + kRowsAFrame);
    d.nextRow = y1;
    rowsAhead_ += y1 - y0;
    // Owns: a share of the drawing. Writes: rows y0 to y1 of its picture, nothing else; the
    // segments, tiles and masks it reads stay as they are until the picture is made.
    d.band = GetHost().jobs.Start(
        "wheel-rows", [kept = drawing_, y0, y1] { ComposeWheelRows(kept->segments, kept->look, *kept->out, y0, y1); });
    co_await WaitNextFrame{};
    while (drawing_ && !drawing_->band.Done()) co_await WaitNextFrame{};
  }
  if (drawing_) Compose();  // every row is made: this only hands the picture over
}

void CategoryWheel::Update() {
  Demo2Controller* c = controller_.Get();
  if (!c) return;
  const bool spinning = c->Playing && !c->CategoryShow && Count() >= 2;
  if (spinning && !spinning_) BeginSpin();
  if (!spinning && spinning_) Land();
  if (!spinning_) {
    PointAtNamedRecord();
    return;
  }
  const double now = GetHost().clock.Time();
  const float t = EffectProgress(now, start_, end_ - start_);
  // With Reduce motion the wheel stands while the roulette's names run, and is at the pick
  // in the frame that shows it, the spin's last.
  if (MotionReduced(GetHost().prefs)) {
    if (now + GameClock::kFrameSeconds / 2 >= end_) SetAngle(to_);
    return;
  }
  SetAngle(from_ + (to_ - from_) * EaseOutCubic(t));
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
  if (!c || SegmentAtPointer() == c->r) return;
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

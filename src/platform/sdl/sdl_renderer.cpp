#include "platform/sdl/sdl_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/clock.h"
#include "core/jobs.h"
#include "core/lazy_pixels.h"
#include "core/log.h"
#include "core/scene/scene.h"
#include "core/services/host.h"
#include "platform/posix/regular_file.h"
#include "platform/sdl/font_lookup.h"
#include "platform/sdl/font_runs.h"
#include "platform/sdl/frame_diff.h"
#include "platform/sdl/gpu_painter.h"
#include "platform/sdl/painter.h"
#include "platform/sdl/raster.h"
#include "platform/sdl/sdl_jobs.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/text_layout.h"

// Text is laid out and rasterised once per (text, face, size, wrap width, box) and kept as
// a coverage mask; its colour is applied when the mask is blended, so a label that fades
// or changes colour is never rasterised again. Pictures are resampled once to the size
// they are shown at. During a scale tween both are drawn from those copies by nearest
// sampling instead of being remade every frame.

namespace trivium {
namespace {

using raster::Clip;
using raster::Rgb;

constexpr float kPressedShade = 0.8f;  // a held button, one shade darker
constexpr float kShadowShade = 0.6f;   // the raised edge under a button
constexpr std::uint64_t kKeepUnusedFrames = 300;
constexpr std::size_t kTextCacheBytes = 48u << 20;
constexpr std::size_t kMaxFontBytes = 64u << 20;  // a face is a few megabytes

Rgb ToRgb(const Color& c, float shade = 1) {
  const auto channel = [shade](float v) {
    return static_cast<int>(std::lround(std::clamp(v * shade, 0.0f, 1.0f) * 255));
  };
  return {channel(c.r), channel(c.g), channel(c.b)};
}

struct TextKey {
  std::string text;
  bool bold;
  int size;
  int wrapWidth;  // 0: no wrapping
  int boxHeight;  // only for shrink-to-fit, else 0
  int maxLines;
  int align;
  bool operator<(const TextKey& o) const {
    return std::tie(text, bold, size, wrapWidth, boxHeight, maxLines, align) <
           std::tie(o.text, o.bold, o.size, o.wrapWidth, o.boxHeight, o.maxLines, o.align);
  }
};

struct TextEntry {
  CachedMask text;
  std::uint64_t lastUsed = 0;
};

struct PictureEntry {
  std::weak_ptr<const Sprite> owner;  // the address is only ours while this lives
  const Bitmap* bitmap = nullptr;
  CachedImage image;
  std::uint64_t lastUsed = 0;
};

struct Frame {
  Painter* painter = nullptr;
  float scaleX = 1;  // target pixels per logical pixel
  float scaleY = 1;
  double clock = 0;              // unscaled seconds, for the spinner and the caret
  bool waitForPictures = false;  // a capture shows every picture, even one the worker still decodes
};

}  // namespace

struct SdlRenderer::State {
  SharedPixelFormats formats;          // made here on the frame thread, before any helper uses them
  std::unique_ptr<JobSystem> ownJobs;  // for a renderer made without the game's
  JobSystem* jobs = nullptr;
  SdlWindow* window = nullptr;
  Log* log = nullptr;
  bool ttfStarted = false;
  SDL_Surface* screen = nullptr;  // the logical screen, RGBA bytes
  void* screenPixels = nullptr;   // the screen's memory, ours to free after it
  // Touches every page of the screen while the scene loads, so that the first frame does
  // not stop for 2,000 page faults (about 5 ms) as it paints the screen for the first time.
  // Waited for before anything draws.
  Job screenFaulter;
  void ScreenFaultedIn() { screenFaulter.Wait(); }
  Job releaser;  // BeginRelease's
  bool released = false;
  bool rendered = false;
  // Drawing only what changed (SetDrawOnlyChanges): the last frame's painter calls, and the
  // part of the screen the last RenderScreen drew, which Present hands to the window.
  bool drawOnlyChanges = false;
  std::vector<PaintCall> lastCalls;
  raster::Clip changed{0, 0, kScreenWidth, kScreenHeight};
  ChangeStats changes;
  std::uint64_t frame = 0;
  std::unique_ptr<GpuPainter> gpu;  // set when the window is drawn through its renderer
  Scene* drawnScene = nullptr;      // what the GPU painter drew last, for ReadScreen

  std::filesystem::path fontDir;  // the assets' fonts/ folder
  std::string fontFiles[3];       // regular, bold, fall-back
  // The regular and bold files, mapped once: every size opens from memory, FreeType's reads
  // of glyphs cost no system call each, and only the pages of the glyphs in use are touched.
  MappedFile fontBytes[2];
  bool fontsLooked = false;
  bool saidNoFont = false;
  std::map<std::pair<bool, int>, FontPair> fonts;
  std::map<int, std::unique_ptr<FallbackFont>> fallbacks;  // by size: the same glyphs serve regular and bold

  std::map<TextKey, TextEntry> texts;
  std::size_t textBytes = 0;
  int textRasterised = 0;
  int madeSideBySide = 0;
  std::map<const Sprite*, PictureEntry> pictures;

  FontPair Font(bool bold, int size);
  CachedMask* Text(const TextKey& key, int boxWidth);
  // Lays out and rasterises a text that is not cached. Opens no font when the key's font is
  // open already and the text is not shrunk to fit, and touches nothing else of the
  // renderer's, so texts of different sizes can be made side by side.
  std::optional<TextEntry> RasteriseText(const TextKey& key, int boxWidth);
  CachedMask& KeepText(const TextKey& key, TextEntry entry);
  CachedImage* PictureImage(const SpritePtr& picture, const Bitmap* bitmap, int w, int h);
  bool PictureCached(const SpritePtr& picture, const Bitmap* bitmap, int w, int h) const;
  void Evict();
  void DrawScreen(Painter& painter, Scene& scene);
  // Makes the texts and pictures that this frame shows for the first time, side by side on
  // helper threads while the frame thread clears the screen: a screen that opens with a
  // dozen new labels and a picture costs the longest of them, not their sum. The drawing
  // then finds them cached, byte for byte what it would have made itself.
  void MakeNewInParallel(Frame& f, const Element& root, const std::function<void()>& meanwhile);

  // Every component that a frame draws, with its alpha, in drawing order.
  template <class Visit>
  void Walk(const Element& e, float alpha, bool skipOffscreen, const Visit& visit);
  void Draw(Frame& f, const Element& e, float alpha, bool skipOffscreen);
  void DrawPicture(Frame& f, const Element& e, const Picture& p, float alpha);
  void DrawLabel(Frame& f, const Element& e, const Label& label, float alpha);
  void DrawSlider(Frame& f, const Element& e, const Slider& slider, float alpha);
  void DrawSpinner(Frame& f, const Element& e, const Animation& anim, float alpha);
  void DrawTextInput(Frame& f, const Element& e, const TextInput& input, float alpha);
  void DrawKeyFocus(Frame& f, const Element& e);
};

namespace {

float FadeOf(const Element& e) {
  float alpha = 1;
  for (const auto& c : e.Components()) {
    if (auto* g = dynamic_cast<const FadeGroup*>(c.get())) alpha *= g->alpha;
  }
  return alpha;
}

// A rectangle in target pixels.
struct Box {
  float x0, y0, x1, y1;
  float W() const { return x1 - x0; }
  float H() const { return y1 - y0; }
};

Box ToTarget(const Frame& f, const ScreenRect& r) {
  return {r.x * f.scaleX, r.y * f.scaleY, (r.x + r.w) * f.scaleX, (r.y + r.h) * f.scaleY};
}

Clip WholeClip(const Frame& f) { return f.painter->Whole(); }

// Where a picture's pixels are shown in its element's box (letterboxed when it keeps its
// aspect), and the size they are resampled to: the unscaled size, as a scale tween samples
// that copy.
struct PictureFit {
  Box shown;
  int resampleW, resampleH;
};

PictureFit FitPicture(const Box& box, Vec2 worldScale, bool preserveAspect, const Bitmap& bitmap) {
  Box shown = box;
  if (preserveAspect && bitmap.width > 0 && bitmap.height > 0) {
    // Letterboxed: the whole picture, centred, never stretched.
    const float fit = std::min(box.W() / static_cast<float>(bitmap.width), box.H() / static_cast<float>(bitmap.height));
    const float w = static_cast<float>(bitmap.width) * fit;
    const float h = static_cast<float>(bitmap.height) * fit;
    shown = {box.x0 + (box.W() - w) / 2, box.y0 + (box.H() - h) / 2, 0, 0};
    shown.x1 = shown.x0 + w;
    shown.y1 = shown.y0 + h;
  }
  const float sx = std::abs(worldScale.x) > 1e-4f ? std::abs(worldScale.x) : 1.0f;
  const float sy = std::abs(worldScale.y) > 1e-4f ? std::abs(worldScale.y) : 1.0f;
  const int baseW = std::max(1, static_cast<int>(std::lround(shown.W() / sx)));
  const int baseH = std::max(1, static_cast<int>(std::lround(shown.H() / sy)));
  return {shown, std::min(baseW, 4 * kScreenHeight), std::min(baseH, 4 * kScreenHeight)};
}

bool WellFormed(const Bitmap& bitmap) {
  return bitmap.width > 0 && bitmap.height > 0 &&
         bitmap.rgba.size() == static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height) * 4;
}

// A label's text as the renderer caches it, with the box it is laid out in.
struct LabelText {
  TextKey key;
  int boxWidth;
  Box box;
  Vec2 worldScale;
};

std::optional<LabelText> LabelTextOf(const Frame& f, const Element& e, const Label& label, float alpha) {
  const float a = label.color.a * alpha;
  if (label.text.empty() || a <= 0.002f) return std::nullopt;
  const Box box = ToTarget(f, e.WorldRect());
  const Vec2 ws = e.WorldScale();
  if (std::abs(ws.x) < 1e-3f || std::abs(ws.y) < 1e-3f) return std::nullopt;
  // Laid out at the unscaled size, then drawn scaled.
  const float baseW = box.W() / std::abs(ws.x);
  const float baseH = box.H() / std::abs(ws.y);
  // A wrapped label without a line limit still lays out no more lines than the screen has
  // room for (a line is at least one font size high): a text taller than the screen is
  // cut with an ellipsis rather than rasterised line by line in the frame that shows it.
  const int maxLines = label.maxLines > 0 || label.shrinkToFit || !label.wrap
                           ? label.maxLines
                           : static_cast<int>(std::ceil(kScreenHeight / std::max(1.0f, label.fontSize))) + 1;
  TextKey key{label.text,
              label.bold,
              static_cast<int>(std::lround(label.fontSize * f.scaleY)),
              label.wrap ? std::max(1, static_cast<int>(std::floor(baseW))) : 0,
              label.shrinkToFit ? std::max(1, static_cast<int>(std::floor(baseH))) : 0,
              maxLines,
              label.align};
  if (key.size < 2) return std::nullopt;
  return LabelText{std::move(key), std::max(1, static_cast<int>(std::floor(baseW))), box, ws};
}

// Work shared out to up to three helper jobs and the calling thread: tasks can be added
// while the helpers run, and Finish works off what is left here, then waits for them (a
// helper no thread has begun by then finds nothing left). Without threads (the browser)
// every task runs in Finish.
class SideBySide {
 public:
  SideBySide(JobSystem& jobs, std::size_t tasksExpected) {
    if (!jobs.Threaded()) return;
    const std::size_t wanted =
        std::min({tasksExpected, std::size_t{JobSystem::Cores()} - 1, std::size_t{jobs.MaxThreads()}, std::size_t{3}});
    // Owns: nothing; uses the queue under the mutex, and the tasks' own outputs, which
    // Finish reads only after waiting for every helper.
    while (helpers_.size() < wanted)
      helpers_.push_back(jobs.Start("text-helper", [this] { Serve(/*untilClosed=*/true); }));
  }
  SideBySide(const SideBySide&) = delete;
  SideBySide& operator=(const SideBySide&) = delete;
  ~SideBySide() { Finish(); }

  void Add(std::function<void()> task) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(task));
    }
    wake_.notify_one();
  }

  void Finish() {
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
    }
    wake_.notify_all();
    Serve(/*untilClosed=*/false);
    for (const Job& helper : helpers_) helper.Wait();
    helpers_.clear();
  }

 private:
  void Serve(bool untilClosed) {
    for (;;) {
      std::function<void()> task;
      {
        std::unique_lock lock(mutex_);
        if (untilClosed) wake_.wait(lock, [this] { return closed_ || !queue_.empty(); });
        if (queue_.empty()) return;
        task = std::move(queue_.front());
        queue_.pop_front();
      }
      task();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool closed_ = false;
  std::vector<Job> helpers_;
};

int TextWidth(const FontPair& font, const std::string& s) { return RunsWidth(font, s); }

// The font's measure for the line breaking of text_layout.
class FontMeasure final : public TextMeasure {
 public:
  explicit FontMeasure(const FontPair& font) : font_(font) {}
  int Width(std::string_view text) override { return RunsWidth(font_, text); }
  std::size_t Fit(std::string_view text, int maxWidth) override { return RunsFit(font_, text, maxWidth); }

 private:
  FontPair font_;
};

std::vector<std::string> LayOut(const FontPair& font, const std::string& text, int wrapWidth, int maxLines) {
  FontMeasure measure(font);
  return LayOutText(measure, text, wrapWidth, maxLines);
}

bool Fits(const FontPair& font, const std::vector<std::string>& lines, int boxW, int boxH, int maxLines) {
  if (maxLines > 0 && static_cast<int>(lines.size()) > maxLines) return false;
  const int height = (static_cast<int>(lines.size()) - 1) * TTF_FontLineSkip(font.main) + TTF_FontHeight(font.main);
  if (height > boxH) return false;
  for (const auto& line : lines) {
    if (TextWidth(font, line) > boxW) return false;
  }
  return true;
}

}  // namespace

FontPair SdlRenderer::State::Font(bool bold, int size) {
  size = std::clamp(size, 1, 1000);
  const auto key = std::make_pair(bold, size);
  if (auto it = fonts.find(key); it != fonts.end()) return it->second;
  if (!fontsLooked) {
    fontsLooked = true;
    fontFiles[0] = FindFontFile(fontDir, FontFace::Regular);
    fontFiles[1] = FindFontFile(fontDir, FontFace::Bold);
    fontFiles[2] = FindFontFile(fontDir, FontFace::Fallback);
    if (fontFiles[1].empty()) fontFiles[1] = fontFiles[0];
    if (fontFiles[2].empty())
      log->Warning("renderer: no fall-back font in " + fontDir.string() +
                   ": characters DejaVu Sans lacks show as boxes");
  }
  const std::string& file = fontFiles[bold ? 1 : 0];
  MappedFile& bytes = fontBytes[bold ? 1 : 0];
  if (bytes.Empty() && !file.empty()) {
    if (auto mapped = MappedFile::Open(file, kMaxFontBytes)) bytes = std::move(mapped).Value();
  }
  FontPair pair;
  if (!bytes.Empty()) {
    pair.main = TTF_OpenFontRW(SDL_RWFromConstMem(bytes.Data(), static_cast<int>(bytes.Size())), /*freesrc=*/1, size);
  }
  if (!pair.main && !saidNoFont) {
    saidNoFont = true;
    log->Error("renderer: no font for the labels (DejaVu Sans is missing from " + fontDir.string() + "): " +
               (file.empty()    ? std::string("none found")
                : bytes.Empty() ? "cannot read " + file
                                : std::string(TTF_GetError())));
  }
  if (pair.main) {
    TTF_SetFontHinting(pair.main, TTF_HINTING_LIGHT);
    // The fall-back opens with the first character of this size that the main font lacks;
    // its glyphs are looked up per character.
    auto [slot, fresh] = fallbacks.try_emplace(size, nullptr);
    if (fresh && !fontFiles[2].empty()) slot->second = std::make_unique<FallbackFont>(fontFiles[2], size);
    pair.fallback = slot->second.get();
  }
  fonts[key] = pair;
  return pair;
}

CachedMask* SdlRenderer::State::Text(const TextKey& key, int boxWidth) {
  if (auto it = texts.find(key); it != texts.end()) {
    it->second.lastUsed = frame;
    return &it->second.text;
  }
  std::optional<TextEntry> entry = RasteriseText(key, boxWidth);
  if (!entry) return nullptr;
  return &KeepText(key, std::move(*entry));
}

CachedMask& SdlRenderer::State::KeepText(const TextKey& key, TextEntry entry) {
  ++textRasterised;
  textBytes += entry.text.mask.coverage.size() + key.text.size();
  return texts.emplace(key, std::move(entry)).first->second.text;
}

std::optional<TextEntry> SdlRenderer::State::RasteriseText(const TextKey& key, int boxWidth) {
  FontPair font = Font(key.bold, key.size);
  if (!font.main) return std::nullopt;
  std::vector<std::string> lines = LayOut(font, key.text, key.wrapWidth, key.maxLines);
  if (key.boxHeight > 0) {
    // Shrink to fit: the largest size, not above the asked one, at which the text fits.
    int lo = std::max(6, key.size / 4);
    int hi = key.size;
    if (!Fits(font, lines, boxWidth, key.boxHeight, key.maxLines)) {
      int best = lo;
      while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const FontPair f = Font(key.bold, mid);
        if (f.main &&
            Fits(f, LayOut(f, key.text, key.wrapWidth, key.maxLines), boxWidth, key.boxHeight, key.maxLines)) {
          best = mid;
          lo = mid + 1;
        } else {
          hi = mid - 1;
        }
      }
      font = Font(key.bold, best);
      if (!font.main) return std::nullopt;
      lines = LayOut(font, key.text, key.wrapWidth, key.maxLines);
    }
  }
  FontMeasure measure(font);
  TruncateLines(measure, lines, key.maxLines, key.wrapWidth);

  TextEntry entry;
  entry.lastUsed = frame;
  raster::Mask& mask = entry.text.mask;
  const int skip = TTF_FontLineSkip(font.main);
  const int lineHeight = TTF_FontHeight(font.main);
  for (const auto& line : lines) mask.width = std::max(mask.width, TextWidth(font, line));
  mask.height = (static_cast<int>(lines.size()) - 1) * skip + lineHeight;
  if (mask.width <= 0 || mask.height <= 0) {
    mask = {};
  } else {
    mask.coverage.assign(static_cast<std::size_t>(mask.width) * static_cast<std::size_t>(mask.height), 0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].empty()) continue;
      SDL_Surface* glyphs = RenderRuns(font, lines[i]);
      if (!glyphs) continue;
      SDL_Surface* argb = glyphs->format->format == SDL_PIXELFORMAT_ARGB8888
                              ? glyphs
                              : SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
      if (argb) {
        const int w = std::min(argb->w, mask.width);
        int x0 = 0;
        if (key.align == static_cast<int>(TextAlign::Center)) x0 = (mask.width - w) / 2;
        if (key.align == static_cast<int>(TextAlign::Right)) x0 = mask.width - w;
        const int y0 = static_cast<int>(i) * skip;
        SDL_LockSurface(argb);
        for (int y = 0; y < argb->h && y0 + y < mask.height; ++y) {
          const auto* src = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                   static_cast<std::ptrdiff_t>(y) * argb->pitch);
          std::uint8_t* dst = &mask.coverage[static_cast<std::size_t>(y0 + y) * static_cast<std::size_t>(mask.width) +
                                             static_cast<std::size_t>(x0)];
          for (int x = 0; x < w; ++x) dst[x] = std::max(dst[x], static_cast<std::uint8_t>(src[x] >> 24));
        }
        SDL_UnlockSurface(argb);
        if (argb != glyphs) SDL_FreeSurface(argb);
      }
      SDL_FreeSurface(glyphs);
    }
  }
  return entry;
}

bool SdlRenderer::State::PictureCached(const SpritePtr& picture, const Bitmap* bitmap, int w, int h) const {
  const auto it = pictures.find(picture.get());
  if (it == pictures.end()) return false;
  const PictureEntry& entry = it->second;
  return !(entry.owner.owner_before(picture) || picture.owner_before(entry.owner) || entry.owner.expired()) &&
         entry.bitmap == bitmap && entry.image.image.width == w && entry.image.image.height == h;
}

CachedImage* SdlRenderer::State::PictureImage(const SpritePtr& picture, const Bitmap* bitmap, int w, int h) {
  if (!bitmap || bitmap->width <= 0 || bitmap->height <= 0 ||
      bitmap->rgba.size() != static_cast<std::size_t>(bitmap->width) * static_cast<std::size_t>(bitmap->height) * 4) {
    return nullptr;
  }
  PictureEntry& entry = pictures[picture.get()];
  const bool stale = entry.owner.owner_before(picture) || picture.owner_before(entry.owner) || entry.owner.expired() ||
                     entry.bitmap != bitmap;
  if (stale || entry.image.image.width != w || entry.image.image.height != h) {
    entry.owner = picture;
    entry.bitmap = bitmap;
    entry.image.image = raster::Resample(bitmap->rgba.data(), bitmap->width, bitmap->height, w, h);
    entry.image.texture.reset();  // made again from the new pixels when a GPU painter draws it
  }
  entry.lastUsed = frame;
  return &entry.image;
}

void SdlRenderer::State::Evict() {
  if (frame % 60 != 0) return;
  for (auto it = pictures.begin(); it != pictures.end();) {
    if (it->second.owner.expired() || frame - it->second.lastUsed > kKeepUnusedFrames) {
      it = pictures.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = texts.begin(); it != texts.end();) {
    if (frame - it->second.lastUsed > kKeepUnusedFrames || textBytes > kTextCacheBytes) {
      textBytes -= std::min(textBytes, it->second.text.mask.coverage.size() + it->first.text.size());
      it = texts.erase(it);
    } else {
      ++it;
    }
  }
}

template <class Visit>
void SdlRenderer::State::Walk(const Element& e, float alpha, bool skipOffscreen, const Visit& visit) {
  if (!e.ActiveSelf() || (skipOffscreen && e.Offscreen())) return;
  alpha *= FadeOf(e);
  if (alpha <= 0.002f) return;
  for (const auto& c : e.Components()) visit(e, *c, alpha);
  for (const auto& child : e.Children()) Walk(*child, alpha, skipOffscreen, visit);
}

void SdlRenderer::State::Draw(Frame& f, const Element& e, float alpha, bool skipOffscreen) {
  Walk(e, alpha, skipOffscreen, [&](const Element& at, const Component& c, float a) {
    if (auto* p = dynamic_cast<const Picture*>(&c)) {
      DrawPicture(f, at, *p, a);
    } else if (auto* l = dynamic_cast<const Label*>(&c)) {
      DrawLabel(f, at, *l, a);
    } else if (auto* s = dynamic_cast<const Slider*>(&c)) {
      DrawSlider(f, at, *s, a);
    } else if (auto* an = dynamic_cast<const Animation*>(&c)) {
      DrawSpinner(f, at, *an, a);
    } else if (auto* t = dynamic_cast<const TextInput*>(&c)) {
      DrawTextInput(f, at, *t, a);
    }
  });
}

void SdlRenderer::State::DrawPicture(Frame& f, const Element& e, const Picture& p, float alpha) {
  // A picture the worker still decodes leaves its box empty for those few frames.
  std::shared_ptr<const Bitmap> pixels;
  if (p.picture) pixels = f.waitForPictures ? p.picture->Pixels() : p.picture->PixelsNow();
  if (!pixels && (!p.drawWithoutPicture || (p.picture && p.picture->Decoding()))) return;
  const Box box = ToTarget(f, e.WorldRect());
  if (box.W() <= 0 || box.H() <= 0) return;
  const float a = p.color.a * alpha;
  if (a <= 0.002f) return;
  const Button* button = e.Get<Button>();
  const float shade = button && button->pressed ? kPressedShade : 1.0f;
  const Vec2 worldScale = e.WorldScale();
  const float radius = p.cornerRadius * f.scaleY * std::abs(worldScale.y);

  Clip clip = WholeClip(f);
  if (p.fillMethod == static_cast<int>(FillMethod::Horizontal)) {
    const float fill = std::clamp(p.fillAmount, 0.0f, 1.0f);
    clip.x1 = std::min(clip.x1, static_cast<int>(std::lround(box.x0 + box.W() * fill)));
  }
  if (p.shadow > 0) {
    const float drop = p.shadow * f.scaleY * std::abs(worldScale.y);
    f.painter->FillRoundRect(clip, box.x0, box.y0 + drop, box.x1, box.y1 + drop, radius,
                             ToRgb(p.color, shade * kShadowShade), a);
  }
  CachedImage* image = nullptr;
  Box shown = box;
  if (pixels) {
    const PictureFit fit = FitPicture(box, worldScale, p.preserveAspect, *pixels);
    shown = fit.shown;
    image = PictureImage(p.picture, pixels.get(), fit.resampleW, fit.resampleH);
  }
  if (!image) {
    f.painter->FillRoundRect(clip, box.x0, box.y0, box.x1, box.y1, radius, ToRgb(p.color, shade), a);
    return;
  }
  const int x = static_cast<int>(std::lround(shown.x0));
  const int y = static_cast<int>(std::lround(shown.y0));
  const int w = static_cast<int>(std::lround(shown.x1)) - x;
  const int h = static_cast<int>(std::lround(shown.y1)) - y;
  if (e.rotation != 0) {
    const bool round = 2 * radius >= std::min(shown.W(), shown.H()) - 1;
    f.painter->DrawImageTurned(clip, *image, shown.x0, shown.y0, shown.W(), shown.H(), e.rotation, a, round);
    return;
  }
  f.painter->DrawImage(clip, *image, x, y, w, h, radius, std::clamp(p.color.r * shade, 0.0f, 1.0f),
                       std::clamp(p.color.g * shade, 0.0f, 1.0f), std::clamp(p.color.b * shade, 0.0f, 1.0f), a);
}

void SdlRenderer::State::DrawLabel(Frame& f, const Element& e, const Label& label, float alpha) {
  const std::optional<LabelText> text = LabelTextOf(f, e, label, alpha);
  if (!text) return;
  const float a = label.color.a * alpha;
  const Box& box = text->box;
  const Vec2 ws = text->worldScale;
  CachedMask* mask = Text(text->key, text->boxWidth);
  if (!mask || mask->mask.width == 0) return;
  const int w = static_cast<int>(std::lround(static_cast<float>(mask->mask.width) * std::abs(ws.x)));
  const int h = static_cast<int>(std::lround(static_cast<float>(mask->mask.height) * std::abs(ws.y)));
  float x = box.x0 + (box.W() - static_cast<float>(w)) / 2;
  if (label.align == static_cast<int>(TextAlign::Left)) x = box.x0;
  if (label.align == static_cast<int>(TextAlign::Right)) x = box.x1 - static_cast<float>(w);
  const float y = box.y0 + (box.H() - static_cast<float>(h)) / 2;
  f.painter->DrawMask(WholeClip(f), *mask, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), w, h,
                      ToRgb(label.color), a);
}

void SdlRenderer::State::DrawSlider(Frame& f, const Element& e, const Slider& slider, float alpha) {
  const Box box = ToTarget(f, e.WorldRect());
  if (box.W() <= 0 || box.H() <= 0) return;
  const float radius = box.H() / 2;
  f.painter->FillRoundRect(WholeClip(f), box.x0, box.y0, box.x1, box.y1, radius, ToRgb(slider.trackColor),
                           slider.trackColor.a * alpha);
  const float span = slider.maxValue - slider.minValue;
  const float fraction = span > 0 ? std::clamp((slider.value - slider.minValue) / span, 0.0f, 1.0f) : 0.0f;
  if (fraction <= 0) return;
  // The fill keeps its rounded end inside the track: its own pill, at least one height long.
  const float x1 = box.x0 + std::max(box.H(), box.W() * fraction);
  Clip clip = WholeClip(f);
  clip.x1 = std::min(clip.x1, static_cast<int>(std::ceil(box.x0 + box.W() * fraction)));
  f.painter->FillRoundRect(clip, box.x0, box.y0, std::min(x1, box.x1), box.y1, radius, ToRgb(slider.fillColor),
                           slider.fillColor.a * alpha);
}

void SdlRenderer::State::DrawSpinner(Frame& f, const Element& e, const Animation& anim, float alpha) {
  if (!anim.playing) return;
  const Box box = ToTarget(f, e.WorldRect());
  const float size = std::min(box.W(), box.H());
  if (size <= 2) return;
  constexpr int kDots = 12;
  constexpr double kTurnsPerSecond = 1.0;
  const float cx = (box.x0 + box.x1) / 2;
  const float cy = (box.y0 + box.y1) / 2;
  const float dot = size * 0.09f;
  const float ring = size / 2 - dot;
  const int head = static_cast<int>(std::fmod(f.clock * kTurnsPerSecond * kDots, kDots));
  for (int i = 0; i < kDots; ++i) {
    const double angle = 2 * M_PI * i / kDots - M_PI / 2;
    const float x = cx + ring * static_cast<float>(std::cos(angle));
    const float y = cy + ring * static_cast<float>(std::sin(angle));
    const int behind = (head - i + kDots) % kDots;  // the head is brightest, its tail fades
    const float fade = 1.0f - 0.85f * static_cast<float>(behind) / kDots;
    f.painter->FillRoundRect(WholeClip(f), x - dot, y - dot, x + dot, y + dot, dot, ToRgb(anim.color),
                             anim.color.a * alpha * fade);
  }
}

void SdlRenderer::State::DrawTextInput(Frame& f, const Element& e, const TextInput& input, float alpha) {
  const Box box = ToTarget(f, e.WorldRect());
  if (box.W() <= 0 || box.H() <= 0) return;
  // Dark text on a light field, light text on a dark one.
  Color ink{0.973f, 0.980f, 0.988f, 1};
  if (const auto* field = e.Get<Picture>()) {
    const Color& c = field->color;
    if (0.299f * c.r + 0.587f * c.g + 0.114f * c.b > 0.5f) ink = {0.122f, 0.161f, 0.216f, 1};
  }
  const bool empty = input.text.empty();
  const std::string& shown = empty ? input.placeholder : input.text;
  const float padding = 24 * f.scaleX;
  const Clip clip = WholeClip(f).Intersect({static_cast<int>(box.x0), static_cast<int>(box.y0),
                                            static_cast<int>(std::ceil(box.x1)), static_cast<int>(std::ceil(box.y1))});
  const int size = std::max(2, static_cast<int>(std::lround(std::min(36 * f.scaleY, box.H() * 0.5f))));
  float textEnd = box.x0 + padding;
  const float lineHeight = static_cast<float>(size) * 1.2f;
  if (!shown.empty()) {
    CachedMask* mask = Text({shown, false, size, 0, 0, 1, static_cast<int>(TextAlign::Left)}, 0);
    if (mask && mask->mask.width > 0) {
      const raster::Mask& m = mask->mask;
      // A long entry shows its end, where the caret is.
      float x = box.x0 + padding;
      const float room = box.W() - 2 * padding;
      if (!empty && static_cast<float>(m.width) > room) x = box.x1 - padding - static_cast<float>(m.width);
      const float y = box.y0 + (box.H() - static_cast<float>(m.height)) / 2;
      if (!empty && input.focused && input.selected) {
        // The selected text, which the first key replaces, on an amber band.
        const float cy = (box.y0 + box.y1) / 2;
        f.painter->FillRoundRect(clip, x - 4 * f.scaleX, cy - lineHeight / 2,
                                 x + static_cast<float>(m.width) + 4 * f.scaleX, cy + lineHeight / 2, 4 * f.scaleX,
                                 ToRgb(Color{0.961f, 0.620f, 0.043f, 1}), alpha * 0.45f);
      }
      f.painter->DrawMask(clip, *mask, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), m.width,
                          m.height, ToRgb(ink), alpha * (empty ? 0.5f : 1.0f));
      if (!empty) textEnd = x + static_cast<float>(m.width);
      if (!empty && input.focused && input.caretBack > 0) {
        // The caret stands after the text before it, measured as that text alone.
        const std::string before = input.text.substr(0, input.CaretByte());
        CachedMask* head =
            before.empty() ? nullptr : Text({before, false, size, 0, 0, 1, static_cast<int>(TextAlign::Left)}, 0);
        textEnd = x + (head ? static_cast<float>(head->mask.width) : 0.0f);
      }
    }
  }
  const bool caretOn = std::fmod(f.clock, 1.0) < 0.5;
  if (input.focused && caretOn) {
    const float x = textEnd + 2 * f.scaleX;
    const float cy = (box.y0 + box.y1) / 2;
    f.painter->FillRoundRect(clip, x, cy - lineHeight / 2, x + 3 * f.scaleX, cy + lineHeight / 2, 0, ToRgb(ink), alpha);
  }
}

// An amber ring a little outside the button the keyboard has reached, in the colour of the
// primary action, so it shows on indigo and on white buttons alike.
void SdlRenderer::State::DrawKeyFocus(Frame& f, const Element& e) {
  const Box box = ToTarget(f, e.WorldRect());
  if (box.W() <= 0 || box.H() <= 0) return;
  const float gap = 6 * f.scaleY, width = 8 * f.scaleY;
  const Box o{box.x0 - gap - width, box.y0 - gap - width, box.x1 + gap + width, box.y1 + gap + width};
  const Rgb amber{245, 158, 11};
  const Clip clip = WholeClip(f);
  f.painter->FillRoundRect(clip, o.x0, o.y0, o.x1, o.y0 + width, 0, amber, 1);
  f.painter->FillRoundRect(clip, o.x0, o.y1 - width, o.x1, o.y1, 0, amber, 1);
  f.painter->FillRoundRect(clip, o.x0, o.y0 + width, o.x0 + width, o.y1 - width, 0, amber, 1);
  f.painter->FillRoundRect(clip, o.x1 - width, o.y0 + width, o.x1, o.y1 - width, 0, amber, 1);
}

void SdlRenderer::State::MakeNewInParallel(Frame& f, const Element& root, const std::function<void()>& meanwhile) {
  // Texts by size: one size's regular and bold faces share their fall-back face, which is
  // no more than one thread's at a time. A text shrunk to fit tries other sizes, whose
  // faces may not be open yet, so it is left to the drawing.
  std::map<int, std::vector<const LabelText*>> textsBySize;
  std::vector<LabelText> labels;
  struct NewPicture {
    SpritePtr sprite;
    Box box;
    Vec2 worldScale;
    bool preserveAspect;
    std::shared_ptr<const Bitmap> pixels;  // set by the task
    raster::Image image;
  };
  std::vector<NewPicture> newPictures;
  std::set<TextKey> seen;
  Walk(root, 1.0f, /*skipOffscreen=*/true, [&](const Element& e, const Component& c, float alpha) {
    if (auto* l = dynamic_cast<const Label*>(&c)) {
      std::optional<LabelText> text = LabelTextOf(f, e, *l, alpha);
      if (text && text->key.boxHeight == 0 && !texts.count(text->key) && seen.insert(text->key).second) {
        labels.push_back(std::move(*text));
      }
    } else if (auto* p = dynamic_cast<const Picture*>(&c)) {
      // Only a picture that this frame would decode, wait for or resample itself: one the
      // worker decodes for a question is left out by the drawing until it is done, as ever.
      if (!p->picture || p->color.a * alpha <= 0.002f) return;
      const Box box = ToTarget(f, e.WorldRect());
      if (box.W() <= 0 || box.H() <= 0) return;
      const SpritePtr& sprite = p->picture;
      std::shared_ptr<const Bitmap> ready = sprite->bitmap;
      if (!ready && sprite->lazy) {
        ready = sprite->lazy->Decoded();
        if (!ready && !sprite->lazy->NowWouldDecodeOrWait()) return;  // left out, or failed already
      }
      if (!ready && !sprite->lazy) return;
      if (ready) {
        if (!WellFormed(*ready)) return;
        const PictureFit fit = FitPicture(box, e.WorldScale(), p->preserveAspect, *ready);
        if (PictureCached(sprite, ready.get(), fit.resampleW, fit.resampleH)) return;
      }
      for (const NewPicture& queued : newPictures) {
        if (queued.sprite == sprite) return;
      }
      newPictures.push_back({sprite, box, e.WorldScale(), p->preserveAspect, nullptr, {}});
    }
  });
  if (labels.size() + newPictures.size() < 2) {
    if (meanwhile) meanwhile();
    return;  // nothing to share out
  }
  std::set<int> sizes;
  for (const LabelText& text : labels) sizes.insert(text.key.size);
  SideBySide side(*jobs, newPictures.size() + sizes.size());
  // The pictures first, as they need nothing of the frame thread's.
  for (NewPicture& picture : newPictures) {
    side.Add([&picture] {
      const Sprite& sprite = *picture.sprite;
      picture.pixels = sprite.bitmap ? sprite.bitmap : sprite.lazy ? sprite.lazy->NowQuietly() : nullptr;
      if (!picture.pixels || !WellFormed(*picture.pixels)) return;
      const PictureFit fit = FitPicture(picture.box, picture.worldScale, picture.preserveAspect, *picture.pixels);
      picture.image = raster::Resample(picture.pixels->rgba.data(), picture.pixels->width, picture.pixels->height,
                                       fit.resampleW, fit.resampleH);
    });
  }
  // Meanwhile the faces are opened here, one at a time, before any thread lays out with
  // them; then the texts go out, the largest size (the slowest to rasterise) first.
  for (const LabelText& text : labels) {
    if (Font(text.key.bold, text.key.size).main) textsBySize[text.key.size].push_back(&text);
  }
  std::vector<std::vector<std::optional<TextEntry>>> made(textsBySize.size());
  std::size_t group = 0;
  for (auto bySize = textsBySize.rbegin(); bySize != textsBySize.rend(); ++bySize) {
    const std::vector<const LabelText*>& sized = bySize->second;
    auto& out = made[group++];
    out.resize(sized.size());
    side.Add([this, &sized, &out] {
      for (std::size_t i = 0; i < sized.size(); ++i) out[i] = RasteriseText(sized[i]->key, sized[i]->boxWidth);
    });
  }
  if (meanwhile) meanwhile();
  side.Finish();

  group = 0;
  for (auto bySize = textsBySize.rbegin(); bySize != textsBySize.rend(); ++bySize) {
    const std::vector<const LabelText*>& sized = bySize->second;
    auto& out = made[group++];
    for (std::size_t i = 0; i < sized.size(); ++i) {
      if (!out[i]) continue;
      KeepText(sized[i]->key, std::move(*out[i]));
      ++madeSideBySide;
    }
  }
  for (NewPicture& picture : newPictures) {
    if (picture.image.width == 0) continue;
    PictureEntry& entry = pictures[picture.sprite.get()];
    entry.owner = picture.sprite;
    entry.bitmap = picture.pixels.get();
    entry.image.image = std::move(picture.image);
    entry.image.texture.reset();
    entry.lastUsed = frame;
    ++madeSideBySide;
  }
}

void SdlRenderer::State::DrawScreen(Painter& painter, Scene& scene) {
  Frame f;
  f.painter = &painter;
  f.clock = scene.GetHost().clock.UnscaledTime();
  MakeNewInParallel(f, scene.Root(), [&] { painter.Clear(ToRgb(scene.clearColor)); });
  Draw(f, scene.Root(), 1.0f, /*skipOffscreen=*/true);
  if (const Button* focus = scene.KeyFocus()) DrawKeyFocus(f, focus->GetElement());
}

SdlRenderer::SdlRenderer(SdlWindow& window, Log& log, std::filesystem::path fontDir, Painting painting)
    : SdlRenderer(window, log, std::move(fontDir), painting, nullptr) {}

SdlRenderer::SdlRenderer(SdlWindow& window, Log& log, std::filesystem::path fontDir, Painting painting, JobSystem& jobs)
    : SdlRenderer(window, log, std::move(fontDir), painting, &jobs) {}

SdlRenderer::SdlRenderer(SdlWindow& window, Log& log, std::filesystem::path fontDir, Painting painting, JobSystem* jobs)
    : state_(std::make_unique<State>()) {
  if (!jobs) {
    state_->ownJobs = std::make_unique<JobSystem>();
    ForgetSdlStateAtThreadEnd(*state_->ownJobs);
    jobs = state_->ownJobs.get();
  }
  state_->jobs = jobs;
  state_->window = &window;
  state_->log = &log;
  state_->fontDir = std::move(fontDir);
  state_->ttfStarted = TTF_Init() == 0;
  if (!state_->ttfStarted) log.Error(std::string("renderer: cannot start SDL_ttf: ") + TTF_GetError());
  // calloc, not SDL's own surface memory: SDL clears all 8 MB by hand, where fresh pages
  // from calloc are zero already, and every frame paints the whole screen anyway.
  state_->screenPixels = std::calloc(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 4);
  if (state_->screenPixels) {
    state_->screen = SDL_CreateRGBSurfaceWithFormatFrom(state_->screenPixels, kScreenWidth, kScreenHeight, 32,
                                                        kScreenWidth * 4, SDL_PIXELFORMAT_RGBA32);
  }
  if (!state_->screen) log.Error(std::string("renderer: no memory for the screen: ") + SDL_GetError());
  // Without threads (the browser, whose memory is there already) the first frame takes
  // the faults itself. Owns: nothing. Writes: zeros over the zero bytes of the screen,
  // which nothing reads or writes until it has been waited for.
  if (state_->screen && jobs->Threaded()) {
    state_->screenFaulter =
        jobs->Start("screen-touch", [pixels = static_cast<volatile std::uint8_t*>(state_->screenPixels)] {
          // The bytes are zero and stay zero: a write is what makes the kernel give the page.
          constexpr std::size_t kPage = 4096;
          for (std::size_t i = 0; i < static_cast<std::size_t>(kScreenWidth) * kScreenHeight * 4; i += kPage) {
            pixels[i] = 0;
          }
        });
  }
  if (painting == Painting::Gpu) {
    if (auto* renderer = static_cast<SDL_Renderer*>(window.NativeRenderer())) {
      state_->gpu = std::make_unique<GpuPainter>(renderer);
    } else if (!window.Headless()) {
      log.Warning("renderer: the window has no renderer to draw through; drawing in software");
    }
  }
}

SdlRenderer::~SdlRenderer() {
  state_->ScreenFaultedIn();
  state_->releaser.Wait();
  for (auto& [key, font] : state_->fonts) {
    if (font.main) TTF_CloseFont(font.main);
  }
  state_->fallbacks.clear();  // before TTF_Quit
  if (state_->ttfStarted) TTF_Quit();
  if (state_->screen) SDL_FreeSurface(state_->screen);
  std::free(state_->screenPixels);
}

void SdlRenderer::BeginRelease() {
  State& s = *state_;
  if (s.released || !s.screenPixels) return;
  s.released = true;
  s.ScreenFaultedIn();
  if (s.screen) SDL_FreeSurface(s.screen);  // SDL's header of it only: the pixels are ours
  s.screen = nullptr;
  s.rendered = false;
  void* pixels = std::exchange(s.screenPixels, nullptr);
  // What the software painter cached is plain memory; a GPU painter's textures belong to
  // the frame thread's renderer and go with it.
  auto texts = s.gpu ? decltype(s.texts){} : std::exchange(s.texts, {});
  auto pictures = s.gpu ? decltype(s.pictures){} : std::exchange(s.pictures, {});
  s.textBytes = 0;
  // Owns: the screen's memory and the caches, taken out of the state above; touches
  // nothing else. Without threads it runs here.
  s.releaser = s.jobs->Start("screen-release", [pixels, texts = std::make_shared<decltype(texts)>(std::move(texts)),
                                                pictures = std::make_shared<decltype(pictures)>(std::move(pictures))] {
    std::free(pixels);
    texts->clear();
    pictures->clear();
  });
}

void SdlRenderer::RenderScreen(Scene& scene) {
  State& s = *state_;
  s.ScreenFaultedIn();
  if (!s.screen) return;
  ++s.frame;
  if (s.gpu) {
    const SdlWindow::Letterbox box = s.window->BeginDrawnFrame();
    s.gpu->Place(kScreenWidth, kScreenHeight, box.x, box.y, box.scale);
    s.DrawScreen(*s.gpu, scene);
    s.drawnScene = &scene;
  } else if (s.drawOnlyChanges) {
    const raster::Target target{static_cast<std::uint32_t*>(s.screen->pixels), s.screen->w, s.screen->h,
                                s.screen->pitch / 4};
    const raster::Clip whole = raster::WholeOf(target);
    RecordingPainter recorder(whole);
    s.DrawScreen(recorder, scene);
    // The first frame, and a screen the GPU painter or a capture may have touched, draw whole.
    s.changed = s.rendered ? ChangedBetween(s.lastCalls, recorder.Calls(), whole) : whole;
    if (!s.changed.Empty()) recorder.Replay(target, s.changed);
    s.lastCalls = recorder.TakeCalls();
    if (s.changed.Empty()) {
      ++s.changes.framesUnchanged;
    } else {
      ++s.changes.framesPartial;
      s.changes.pixelsDrawn += static_cast<long long>(s.changed.x1 - s.changed.x0) * (s.changed.y1 - s.changed.y0);
    }
  } else {
    RasterPainter painter(
        {static_cast<std::uint32_t*>(s.screen->pixels), s.screen->w, s.screen->h, s.screen->pitch / 4});
    s.DrawScreen(painter, scene);
  }
  s.rendered = true;
  s.Evict();
}

void SdlRenderer::SetDrawOnlyChanges(bool on) {
  State& s = *state_;
  s.drawOnlyChanges = on && !s.gpu;
  s.lastCalls.clear();
  s.rendered = false;  // the next frame draws whole
}

SdlRenderer::ChangeStats SdlRenderer::Changes() const { return state_->changes; }

Result<Bitmap> SdlRenderer::RenderCanvas(Element& canvas, int width, int height) {
  Bitmap bitmap;
  auto drawn = RenderCanvasInto(canvas, width, height, bitmap);
  if (!drawn) return Error{drawn.ErrorText()};
  return bitmap;
}

Result<void> SdlRenderer::RenderCanvasInto(Element& canvas, int width, int height, Bitmap& bitmap) {
  if (width <= 0 || height <= 0 || width > 4 * kScreenWidth || height > 4 * kScreenHeight) {
    return MakeError("cannot render a canvas into a " + std::to_string(width) + " x " + std::to_string(height) +
                     " bitmap");
  }
  State& s = *state_;
  ++s.frame;
  // Drawn straight into the bitmap's bytes (the words are RGBA bytes): a capture runs on the
  // frame thread, and a second buffer and a copy would cost it two more passes. A bitmap of
  // this size already keeps its memory: the clear below covers every pixel.
  bitmap.width = width;
  bitmap.height = height;
  bitmap.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  Frame f;
  RasterPainter painter({reinterpret_cast<std::uint32_t*>(bitmap.rgba.data()), width, height, width});
  f.painter = &painter;
  f.scaleX = static_cast<float>(width) / kScreenWidth;
  f.scaleY = static_cast<float>(height) / kScreenHeight;
  Scene& scene = canvas.GetScene();
  f.clock = scene.GetHost().clock.UnscaledTime();
  f.painter->Clear(ToRgb(scene.clearColor));
  float alpha = 1;
  for (const Element* e = canvas.Parent(); e; e = e->Parent()) alpha *= FadeOf(*e);
  f.waitForPictures = true;
  s.Draw(f, canvas, alpha, /*skipOffscreen=*/false);
  return {};
}

Result<Bitmap> SdlRenderer::ReadScreen() {
  State& s = *state_;
  if (!s.screen) return MakeError("the renderer has no screen");
  if (!s.rendered) return MakeError("nothing has been rendered yet");
  if (s.gpu && s.drawnScene) {
    RasterPainter painter(
        {static_cast<std::uint32_t*>(s.screen->pixels), s.screen->w, s.screen->h, s.screen->pitch / 4});
    s.DrawScreen(painter, *s.drawnScene);
  }
  Bitmap bitmap;
  bitmap.width = s.screen->w;
  bitmap.height = s.screen->h;
  const std::size_t row = static_cast<std::size_t>(bitmap.width) * 4;
  bitmap.rgba.resize(row * static_cast<std::size_t>(bitmap.height));
  for (int y = 0; y < bitmap.height; ++y) {
    std::memcpy(&bitmap.rgba[row * static_cast<std::size_t>(y)],
                static_cast<const std::uint8_t*>(s.screen->pixels) + static_cast<std::ptrdiff_t>(y) * s.screen->pitch,
                row);
  }
  return bitmap;
}

void SdlRenderer::Present() {
  const State& s = *state_;
  if (!s.screen || !s.rendered) return;
  if (s.gpu) {
    s.window->PresentDrawn();
  } else if (s.drawOnlyChanges) {
    const raster::Clip& c = s.changed;
    s.window->ShowFrame(s.screen->pixels, s.screen->pitch, SdlWindow::Part{c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0});
  } else {
    s.window->ShowFrame(s.screen->pixels, s.screen->pitch);
  }
}

SdlRenderer::CacheStats SdlRenderer::Stats() const {
  CacheStats stats{static_cast<int>(state_->texts.size()), state_->textRasterised,
                   static_cast<int>(state_->pictures.size())};
  stats.madeSideBySide = state_->madeSideBySide;
  if (state_->gpu) {
    const GpuPainter::Counts counts = state_->gpu->TextureCounts();
    stats.texturesMade = counts.made;
    stats.texturesAlive = counts.alive;
  }
  for (const auto& [size, font] : state_->fallbacks) stats.fallbackFontsOpen += font && font->Opened() ? 1 : 0;
  return stats;
}

RendererCounts SdlRenderer::Counts() const {
  const State& s = *state_;
  RendererCounts counts;
  counts.texts = s.texts.size();
  for (const auto& [key, entry] : s.texts) counts.textBytes += entry.text.mask.coverage.size() + key.text.size();
  counts.pictures = s.pictures.size();
  for (const auto& [sprite, entry] : s.pictures) counts.pictureBytes += entry.image.image.pixels.size() * 4;
  if (s.screen) counts.screenBytes = static_cast<std::size_t>(s.screen->pitch) * static_cast<std::size_t>(s.screen->h);
  return counts;
}

Painting SdlRenderer::Paints() const { return state_->gpu ? Painting::Gpu : Painting::Software; }

}  // namespace trivium

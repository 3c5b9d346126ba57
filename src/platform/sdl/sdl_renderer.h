#pragma once
// The software renderer: draws the scene back to front into a 1080 x 1920 RGBA surface
// with its own blits (rounded rectangles, scaled and tinted pictures, cached text), then
// hands the frame to the window. The same code runs headless, so a screenshot is exactly
// what a player would see.
#include <filesystem>
#include <memory>

#include "core/services/renderer.h"

namespace trivium {

class JobSystem;
class Log;
class SdlWindow;

// How the screen reaches the window. Software draws the whole frame with our own blits and
// hands it over as one picture; Gpu draws it through the window's SDL_Renderer (WebGL in a
// browser), where uploading a full 1080 x 1920 frame every frame is too slow. Screenshots
// (ReadScreen) and captures (RenderCanvas) are drawn by the software painter either way,
// so their bytes are the same on every machine.
enum class Painting { Software, Gpu };

class SdlRenderer final : public Renderer {
 public:
  // `window` may be headless; then Present does nothing (and Gpu falls back to Software).
  // `fontDir` is the assets' fonts/ folder, where the game's typefaces are shipped.
  // Its threads (touching the screen's pages, helpers for new texts, the release at quit)
  // are jobs of `jobs`; made without one, it keeps a pool of its own.
  SdlRenderer(SdlWindow& window, Log& log, std::filesystem::path fontDir, Painting painting = Painting::Software);
  SdlRenderer(SdlWindow& window, Log& log, std::filesystem::path fontDir, Painting painting, JobSystem& jobs);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  void RenderScreen(Scene& scene) override;
  Result<Bitmap> RenderCanvas(Element& canvas, int width, int height) override;
  Result<void> RenderCanvasInto(Element& canvas, int width, int height, Bitmap& into) override;
  // The screen last rendered, as the software painter draws it. With Gpu painting that
  // draws the scene of the last RenderScreen again, so the scene must still be alive: read
  // it right after rendering, as a screenshot does.
  Result<Bitmap> ReadScreen() override;
  void Present() override;
  RendererCounts Counts() const override;
  // For a game that is quitting: lets go of the 8 MB screen and the cached texts and
  // pictures on a thread of their own while the rest is torn down (handing back that many
  // pages takes the kernel a millisecond or two). Nothing is drawn after it; the
  // destructor waits for the thread.
  void BeginRelease();

  // Cache sizes, for tests and benchmarks that check text is not rasterised every frame.
  struct CacheStats {
    int textEntries = 0;
    int textRasterised = 0;  // rasterisations since start
    int pictureEntries = 0;
    int texturesMade = 0;  // Gpu painting: textures made from the caches since start
    int texturesAlive = 0;
    int fallbackFontsOpen = 0;  // sizes of the fall-back face opened so far
    int madeSideBySide = 0;     // texts and pictures made on helper threads since start
  };
  CacheStats Stats() const;
  Painting Paints() const;

  // A window drawn in software draws each frame again only where it differs from the last
  // one (frame_diff.h), and presents nothing when nothing differs. On by default for a
  // window; off draws and presents every frame whole (TRIVIUM_FULL_FRAMES=1), to compare.
  void SetDrawOnlyChanges(bool on);
  struct ChangeStats {
    int framesUnchanged = 0;    // frames that drew and presented nothing
    int framesPartial = 0;      // frames drawn in part
    long long pixelsDrawn = 0;  // pixels of the parts drawn, in total
  };
  ChangeStats Changes() const;

  struct State;

 private:
  SdlRenderer(SdlWindow& window, Log& log, std::filesystem::path fontDir, Painting painting, JobSystem* jobs);
  std::unique_ptr<State> state_;
};

}  // namespace trivium

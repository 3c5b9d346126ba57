#pragma once
// The software renderer: draws the scene back to front into a 1080 x 1920 RGBA surface
// with its own blits (rounded rectangles, scaled and tinted pictures, cached text), then
// hands the frame to the window. The same code runs headless, so a screenshot is exactly
// what a player would see.
#include <filesystem>
#include <memory>

#include "core/services/renderer.h"

namespace trivium {

class Log;
class SdlWindow;

class SdlRenderer final : public Renderer {
 public:
  // `window` may be headless; then Present does nothing. `fontDir` is the assets' fonts/
  // folder, where the game's typefaces are shipped.
  SdlRenderer(SdlWindow& window, Log& log, std::filesystem::path fontDir);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  void RenderScreen(Scene& scene) override;
  Result<Bitmap> RenderCanvas(Element& canvas, int width, int height) override;
  Result<Bitmap> ReadScreen() override;
  void Present() override;

  // Cache sizes, for tests and benchmarks that check text is not rasterised every frame.
  struct CacheStats {
    int textEntries = 0;
    int textRasterised = 0;  // rasterisations since start
    int pictureEntries = 0;
  };
  CacheStats Stats() const;

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace trivium

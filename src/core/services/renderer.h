#pragma once
// Drawing the scene. The screen is a fixed logical 1080 x 1920 portrait; the host
// scales it into its window. Canvases marked off-screen are never drawn on the screen,
// only rendered by a capture into a bitmap.
#include <cstddef>

#include "core/result.h"
#include "core/types.h"

namespace trivium {

class Scene;
class Element;

inline constexpr int kScreenWidth = 1080;
inline constexpr int kScreenHeight = 1920;

// What a renderer keeps between frames, for a look at its memory (the runner's `memory`).
struct RendererCounts {
  std::size_t texts = 0;  // cached texts and the bytes of their masks
  std::size_t textBytes = 0;
  std::size_t pictures = 0;  // cached pictures at their drawn sizes and their bytes
  std::size_t pictureBytes = 0;
  std::size_t screenBytes = 0;  // the screen it draws into
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  // Draws every on-screen element of the scene into the back buffer.
  virtual void RenderScreen(Scene& scene) = 0;
  // Renders one canvas (and its subtree) alone into a bitmap of the given size.
  virtual Result<Bitmap> RenderCanvas(Element& canvas, int width, int height) = 0;
  // The same into `into`, whose memory is reused when it has the size already (a capture
  // that runs twice a question need not fault in 8 MB of fresh pages each time). On failure
  // `into` is left as it was.
  virtual Result<void> RenderCanvasInto(Element& canvas, int width, int height, Bitmap& into) {
    auto drawn = RenderCanvas(canvas, width, height);
    if (!drawn) return Error{drawn.ErrorText()};
    into = std::move(drawn.Value());
    return {};
  }
  // The screen as last rendered, at the logical size.
  virtual Result<Bitmap> ReadScreen() = 0;
  virtual void Present() = 0;
  virtual RendererCounts Counts() const { return {}; }
  virtual int ScreenWidth() const { return kScreenWidth; }
  virtual int ScreenHeight() const { return kScreenHeight; }
};

}  // namespace trivium

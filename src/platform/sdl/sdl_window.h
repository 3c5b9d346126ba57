#pragma once
// The window host: a resizable portrait window that shows the logical 1080 x 1920 screen
// letterboxed (HiDPI aware), or no window at all when headless. It turns SDL's events
// into one frame's input in logical screen pixels.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/services/input.h"

namespace trivium {

class Log;

class SdlWindow {
 public:
  // How a frame reaches the window. Whole: a texture of the logical screen that the window's
  // SDL_Renderer scales (also what the GPU painter draws through). ChangedParts: no renderer;
  // the changed part of each frame is scaled into the window's own surface by us and only
  // that part is handed to the display, so a frame that changes one button costs that
  // button (a GL renderer in software, as under Xvfb, costs a core to scale the whole).
  enum class Presenting { Whole, ChangedParts };

  // Expects SDL video to be initialised. Headless opens nothing and always succeeds.
  SdlWindow(bool headless, const std::string& title, Log& log, Presenting presenting = Presenting::Whole);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // False when a window was asked for and could not be opened.
  bool Ok() const;
  bool Headless() const;

  // Everything that happened since the last call, as the frame loop takes it.
  FrameInput PumpEvents();
  // True once the window was closed (or the process was asked to quit).
  bool CloseRequested() const;

  // The window's rectangle that shows the logical screen, in window coordinates (points):
  // the letterbox. Exposed so the mapping can be tested.
  struct Letterbox {
    float x = 0, y = 0, scale = 1;
  };
  static Letterbox Fit(int windowWidth, int windowHeight);

  // Where the window opens: the largest 9:16 client area that fits the display's usable
  // bounds (what the taskbar and panels leave) with the window's borders around it, centred
  // there, so no part of it is ever off the screen. Exposed so the rule can be tested.
  struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
  };
  struct Borders {
    int top = 0, left = 0, bottom = 0, right = 0;
  };
  static Rect PlaceOnDisplay(const Rect& usable, const Borders& borders);
  // The smallest the player may make it: a quarter of the logical screen, or what fits.
  static Rect MinimumSize(const Rect& placed);

  // The colour of the bars beside or above the letterboxed screen (the scene's background).
  void SetLetterboxColor(float r, float g, float b);

  // Shows one frame of the logical screen (RGBA bytes, kScreenWidth x kScreenHeight)
  // letterboxed in the window. Does nothing when headless.
  void ShowFrame(const void* rgba, int pitchBytes);
  // The same for a frame that differs from the last one shown only in `changed` (logical
  // pixels): only that part goes to the window's texture, and a frame with no change is
  // not presented at all, unless the window needs its picture again (shown, uncovered,
  // resized, or put in or out of full screen).
  struct Part {
    int x = 0, y = 0, w = 0, h = 0;
  };
  void ShowFrame(const void* rgba, int pitchBytes, Part changed);

  // Presenting::ChangedParts' ShowFrame; false when the window has no surface to draw on.
  bool ShowChangedPart(const void* rgba, int pitchBytes, Part changed);

  // The window's icon, from a PNG; false (and a log line) when it cannot be read.
  bool SetIcon(const std::string& pngFile);
  // Full screen (the desktop's size, no mode change) or back to the window. F11 toggles it.
  void SetFullscreen(bool on);
  bool Fullscreen() const;

  // The SDL_Window, opaque here so that no SDL type leaks; null when headless.
  void* NativeWindow() const;

  // For drawing straight into the window instead of showing a finished frame (the GPU
  // painter): the window's SDL_Renderer, opaque here; null when headless.
  void* NativeRenderer() const;
  // Clears the window to the bars' colour and says where the logical screen goes in the
  // renderer's output pixels; PresentDrawn shows what was drawn since.
  Letterbox BeginDrawnFrame();
  void PresentDrawn();

  // A window without a display for tests of drawing through a renderer: SDL's software
  // renderer into a width x height surface in memory, read back by DrawnPixels.
  static std::unique_ptr<SdlWindow> Offscreen(int width, int height, Log& log);
  // The offscreen window's pixels (RGBA bytes, width x height); empty for any other window.
  std::vector<std::uint8_t> DrawnPixels() const;

  struct State;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace trivium

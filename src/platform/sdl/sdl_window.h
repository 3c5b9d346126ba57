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
  // Expects SDL video to be initialised. Headless opens nothing and always succeeds.
  SdlWindow(bool headless, const std::string& title, Log& log);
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

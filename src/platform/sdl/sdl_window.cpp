#include "platform/sdl/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "core/log.h"
#include "core/services/renderer.h"

namespace trivium {

struct SdlWindow::State {
  Log* log = nullptr;
  bool headless = true;
  SDL_Window* window = nullptr;
  SDL_Renderer* presenter = nullptr;
  SDL_Texture* frame = nullptr;  // the logical screen, streamed each Present
  SDL_Surface* offscreen = nullptr;  // what an offscreen window's renderer draws into
  bool closeRequested = false;
  Uint8 barR = 0, barG = 0, barB = 0;  // the letterbox bars
};

namespace {

std::optional<Key> MapKey(const SDL_Keysym& key) {
  if (key.scancode == SDL_SCANCODE_AC_BACK) return Key::Back;
  switch (key.sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Back;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_RETURN2: return Key::Enter;
    case SDLK_1:
    case SDLK_KP_1: return Key::Num1;
    case SDLK_2:
    case SDLK_KP_2: return Key::Num2;
    case SDLK_3:
    case SDLK_KP_3: return Key::Num3;
    case SDLK_4:
    case SDLK_KP_4: return Key::Num4;
    case SDLK_a: return Key::A;
    case SDLK_b: return Key::B;
    case SDLK_c: return Key::C;
    case SDLK_d: return Key::D;
    case SDLK_TAB: return Key::Tab;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    default: return std::nullopt;
  }
}

// A window minimised or hidden, and on the desktop one that lost the focus, is put away. A
// page that loses the focus is still in view (a click on the address bar, a second
// monitor's window), and SDL tells a hidden page as a hidden window.
bool PutsAway(Uint8 windowEvent) {
  switch (windowEvent) {
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED: return true;
#ifndef __EMSCRIPTEN__
    case SDL_WINDOWEVENT_FOCUS_LOST: return true;
#endif
    default: return false;
  }
}

PointerEvent ToLogical(PointerEvent::Type type, float wx, float wy, int windowW, int windowH) {
  const SdlWindow::Letterbox box = SdlWindow::Fit(windowW, windowH);
  return {type, (wx - box.x) / box.scale, (wy - box.y) / box.scale};
}

}  // namespace

SdlWindow::SdlWindow(bool headless, const std::string& title, Log& log) : state_(std::make_unique<State>()) {
  state_->log = &log;
  state_->headless = headless;
  if (headless) return;
  // As tall as the screen allows (a 1366 x 768 laptop has no room for half the logical
  // size), on the first display; half the logical size where SDL cannot say what fits.
  SDL_Rect bounds{0, 0, 0, 0};
  const bool known = SDL_GetDisplayUsableBounds(0, &bounds) == 0 || SDL_GetDisplayBounds(0, &bounds) == 0;
  const Rect usable{bounds.x, bounds.y, bounds.w, bounds.h};
  Rect placed = known ? PlaceOnDisplay(usable, {}) : Rect{0, 0, kScreenWidth / 2, kScreenHeight / 2};
  state_->window = SDL_CreateWindow(title.c_str(), known ? placed.x : SDL_WINDOWPOS_CENTERED,
                                    known ? placed.y : SDL_WINDOWPOS_CENTERED, placed.w, placed.h,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  if (!state_->window) {
    log.Error(std::string("cannot open the window: ") + SDL_GetError());
    return;
  }
  // The title bar and frame come on top of the client area; with them known, the window
  // shrinks so that they fit on the screen too.
  Borders borders;
  if (known &&
      SDL_GetWindowBordersSize(state_->window, &borders.top, &borders.left, &borders.bottom, &borders.right) == 0) {
    placed = PlaceOnDisplay(usable, borders);
    SDL_SetWindowSize(state_->window, placed.w, placed.h);
    SDL_SetWindowPosition(state_->window, placed.x, placed.y);
  }
  const Rect minimum = MinimumSize(placed);
  SDL_SetWindowMinimumSize(state_->window, minimum.w, minimum.h);
  SDL_ShowWindow(state_->window);
  // Scaling 1080 x 1920 down to the window needs filtering, or text shimmers.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  state_->presenter = SDL_CreateRenderer(state_->window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!state_->presenter) state_->presenter = SDL_CreateRenderer(state_->window, -1, SDL_RENDERER_SOFTWARE);
  if (state_->presenter) {
    state_->frame = SDL_CreateTexture(state_->presenter, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                      kScreenWidth, kScreenHeight);
  }
  if (!state_->frame) log.Error(std::string("cannot draw into the window: ") + SDL_GetError());
}

SdlWindow::~SdlWindow() {
  if (state_->frame) SDL_DestroyTexture(state_->frame);
  if (state_->presenter) SDL_DestroyRenderer(state_->presenter);
  if (state_->window) SDL_DestroyWindow(state_->window);
  if (state_->offscreen) SDL_FreeSurface(state_->offscreen);
}

std::unique_ptr<SdlWindow> SdlWindow::Offscreen(int width, int height, Log& log) {
  auto window = std::make_unique<SdlWindow>(true, "", log);
  State& s = *window->state_;
  s.offscreen = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32, SDL_PIXELFORMAT_RGBA32);
  if (s.offscreen) s.presenter = SDL_CreateSoftwareRenderer(s.offscreen);
  if (!s.presenter) log.Error(std::string("cannot draw offscreen: ") + SDL_GetError());
  return window;
}

std::vector<std::uint8_t> SdlWindow::DrawnPixels() const {
  const SDL_Surface* surface = state_->offscreen;
  if (!surface) return {};
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4);
  const std::size_t row = static_cast<std::size_t>(surface->w) * 4;
  for (int y = 0; y < surface->h; ++y) {
    std::memcpy(&rgba[row * static_cast<std::size_t>(y)],
                static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch, row);
  }
  return rgba;
}

void* SdlWindow::NativeRenderer() const { return state_->presenter; }

SdlWindow::Letterbox SdlWindow::BeginDrawnFrame() {
  if (!state_->presenter) return {};
  int outW = 0;
  int outH = 0;
  SDL_GetRendererOutputSize(state_->presenter, &outW, &outH);
  SDL_RenderSetClipRect(state_->presenter, nullptr);
  SDL_SetRenderDrawColor(state_->presenter, state_->barR, state_->barG, state_->barB, 255);
  SDL_RenderClear(state_->presenter);
  return Fit(outW, outH);
}

void SdlWindow::PresentDrawn() {
  if (state_->presenter) SDL_RenderPresent(state_->presenter);
}

bool SdlWindow::Ok() const { return state_->headless || state_->frame; }
bool SdlWindow::Headless() const { return state_->headless; }
bool SdlWindow::CloseRequested() const { return state_->closeRequested; }
void* SdlWindow::NativeWindow() const { return state_->window; }

SdlWindow::Letterbox SdlWindow::Fit(int windowWidth, int windowHeight) {
  if (windowWidth <= 0 || windowHeight <= 0) return {};
  const float scale =
      std::min(static_cast<float>(windowWidth) / kScreenWidth, static_cast<float>(windowHeight) / kScreenHeight);
  return {(static_cast<float>(windowWidth) - kScreenWidth * scale) / 2,
          (static_cast<float>(windowHeight) - kScreenHeight * scale) / 2, scale};
}

SdlWindow::Rect SdlWindow::PlaceOnDisplay(const Rect& usable, const Borders& borders) {
  const int roomW = std::max(0, usable.w - borders.left - borders.right);
  const int roomH = std::max(0, usable.h - borders.top - borders.bottom);
  // Whole steps of 9 x 16 pixels, so the client area is exactly the screen's shape.
  const int steps = std::max(1, std::min(roomW / 9, roomH / 16));
  Rect placed;
  placed.w = 9 * steps;
  placed.h = 16 * steps;
  placed.x = usable.x + borders.left + (roomW - placed.w) / 2;
  placed.y = usable.y + borders.top + (roomH - placed.h) / 2;
  return placed;
}

SdlWindow::Rect SdlWindow::MinimumSize(const Rect& placed) {
  return {0, 0, std::min(kScreenWidth / 4, placed.w), std::min(kScreenHeight / 4, placed.h)};
}

void SdlWindow::SetLetterboxColor(float r, float g, float b) {
  auto channel = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  state_->barR = channel(r);
  state_->barG = channel(g);
  state_->barB = channel(b);
}

FrameInput SdlWindow::PumpEvents() {
  FrameInput input;
  int windowW = kScreenWidth;
  int windowH = kScreenHeight;
  if (state_->window) SDL_GetWindowSize(state_->window, &windowW, &windowH);
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT: state_->closeRequested = true; break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) state_->closeRequested = true;
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && state_->window) {
          SDL_GetWindowSize(state_->window, &windowW, &windowH);
        }
        if (PutsAway(event.window.event)) input.putAway = true;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // A touch also arrives as a made-up mouse click; the finger event below counts.
        if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) break;
        input.pointer.push_back(
            ToLogical(event.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Type::Down : PointerEvent::Type::Up,
                      static_cast<float>(event.button.x), static_cast<float>(event.button.y), windowW, windowH));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
        // Fingers come as fractions of the window.
        input.pointer.push_back(
            ToLogical(event.type == SDL_FINGERDOWN ? PointerEvent::Type::Down : PointerEvent::Type::Up,
                      event.tfinger.x * static_cast<float>(windowW), event.tfinger.y * static_cast<float>(windowH),
                      windowW, windowH));
        break;
      case SDL_KEYDOWN: {
        const auto key = MapKey(event.key.keysym);
        // Holding Backspace keeps deleting; every other key counts once per press.
        if (key && (!event.key.repeat || *key == Key::Backspace)) input.keysDown.push_back(*key);
        break;
      }
      case SDL_TEXTINPUT: input.text += event.text.text; break;
      default: break;
    }
  }
  return input;
}

void SdlWindow::ShowFrame(const void* rgba, int pitchBytes) {
  if (!state_->frame) return;
  SDL_UpdateTexture(state_->frame, nullptr, rgba, pitchBytes);
  int outW = 0;
  int outH = 0;
  // On a HiDPI screen the drawable has more pixels than the window has points.
  SDL_GetRendererOutputSize(state_->presenter, &outW, &outH);
  const Letterbox box = Fit(outW, outH);
  const SDL_Rect dst{static_cast<int>(box.x + 0.5f), static_cast<int>(box.y + 0.5f),
                     static_cast<int>(kScreenWidth * box.scale + 0.5f),
                     static_cast<int>(kScreenHeight * box.scale + 0.5f)};
  SDL_SetRenderDrawColor(state_->presenter, state_->barR, state_->barG, state_->barB, 255);
  SDL_RenderClear(state_->presenter);
  SDL_RenderCopy(state_->presenter, state_->frame, nullptr, &dst);
  SDL_RenderPresent(state_->presenter);
}

}  // namespace trivium

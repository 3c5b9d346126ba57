#include "platform/sdl/sdl_window.h"

#include <SDL.h>
#include <SDL_image.h>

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
  SDL_Texture* frame = nullptr;      // the logical screen, streamed each Present
  SDL_Surface* offscreen = nullptr;  // what an offscreen window's renderer draws into
  bool closeRequested = false;
  bool needsPresent = true;  // the window's picture is gone or stale: present the next frame
  bool fullscreen = false;
  // Presenting::ChangedParts: the window's surface, scaled into by ScaleInto.
  bool ownSurface = false;
  SDL_Surface* shownOn = nullptr;  // the surface the last frame went to (a resize makes another)
  // Per window column and row: the first logical pixel of the pair it blends, and the
  // weight of the second (0..256); made again when the size changes.
  std::vector<int> columnAt, rowAt;
  std::vector<int> columnWeight, rowWeight;
  int scaledW = 0, scaledH = 0;
  Uint8 barR = 0, barG = 0, barB = 0;  // the letterbox bars
};

namespace {

// Matches by key symbol, so letters follow the player's keyboard layout; the Back button is also
// matched by scancode, whatever symbol it carries. Keypad digits count as the main ones.
// PumpEvents drops a key that maps to nullopt.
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

// Events after which the window shows nothing of ours until we present again.
bool NeedsPicture(Uint8 windowEvent) {
  switch (windowEvent) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED: return true;
    default: return false;
  }
}

// Undoes Fit. In a 540 x 1000 window the scale is 0.5 and the top bar 20 high, so a click at (270,
// 520) becomes (540, 1000). Nothing is clamped: a click in that bar at y = 10 gives y = -20,
// outside the logical screen.
PointerEvent ToLogical(PointerEvent::Type type, float wx, float wy, int windowW, int windowH) {
  const SdlWindow::Letterbox box = SdlWindow::Fit(windowW, windowH);
  return {type, (wx - box.x) / box.scale, (wy - box.y) / box.scale};
}

}  // namespace

SdlWindow::SdlWindow(bool headless, const std::string& title, Log& log, Presenting presenting)
    : state_(std::make_unique<State>()) {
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
  if (presenting == Presenting::ChangedParts) {
    // The display's own framebuffer (X11's shared memory image), not one that SDL would
    // emulate through a GL renderer: that scales the whole window every frame again.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    state_->ownSurface = true;
    return;
  }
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

// The order matters: destroying a renderer also frees its textures, so the texture goes first, and
// a software renderer draws into the offscreen surface, so the surface goes last.
SdlWindow::~SdlWindow() {
  if (state_->frame) SDL_DestroyTexture(state_->frame);
  if (state_->presenter) SDL_DestroyRenderer(state_->presenter);
  if (state_->window) SDL_DestroyWindow(state_->window);
  if (state_->offscreen) SDL_FreeSurface(state_->offscreen);
}

// Built as headless so that the constructor opens nothing, then given a renderer of its own. Sizes
// below 1 are raised to 1. No frame texture is made, so ShowFrame has no effect here; drawing goes
// through BeginDrawnFrame.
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
                static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch,
                row);
  }
  return rgba;
}

void* SdlWindow::NativeRenderer() const { return state_->presenter; }

SdlWindow::Letterbox SdlWindow::BeginDrawnFrame() {
  if (!state_->presenter) return {};
  int outW = 0;
  int outH = 0;
  SDL_GetRendererOutputSize(state_->presenter, &outW, &outH);
  // A clip rectangle outlasts the frame it was set in and would cut off what the caller draws
  // next. The draw colour is left at the bars' colour, so callers set their own.
  SDL_RenderSetClipRect(state_->presenter, nullptr);
  SDL_SetRenderDrawColor(state_->presenter, state_->barR, state_->barG, state_->barB, 255);
  SDL_RenderClear(state_->presenter);
  return Fit(outW, outH);
}

void SdlWindow::PresentDrawn() {
  if (state_->presenter) SDL_RenderPresent(state_->presenter);
}

bool SdlWindow::Ok() const { return state_->headless || state_->frame || (state_->ownSurface && state_->window); }
bool SdlWindow::Headless() const { return state_->headless; }
bool SdlWindow::CloseRequested() const { return state_->closeRequested; }
void* SdlWindow::NativeWindow() const { return state_->window; }

// The smaller ratio wins, so the whole screen stays visible, and the space left over is split
// evenly. 1080 x 2400 gives scale 1 with bars of 240 above and below. An empty size returns the
// default scale of 1, which keeps ToLogical from dividing by zero.
SdlWindow::Letterbox SdlWindow::Fit(int windowWidth, int windowHeight) {
  if (windowWidth <= 0 || windowHeight <= 0) return {};
  const float scale =
      std::min(static_cast<float>(windowWidth) / kScreenWidth, static_cast<float>(windowHeight) / kScreenHeight);
  return {(static_cast<float>(windowWidth) - kScreenWidth * scale) / 2,
          (static_cast<float>(windowHeight) - kScreenHeight * scale) / 2, scale};
}

// The result is the client area, so the left and top borders are added to its position. With 1366
// x 728 usable and a 30 pixel title bar, the room is 1366 x 698: min(151, 43) = 43 steps, or 387 x
// 688 at (489, 35). With no room at all it is still one step, 9 x 16.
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

// Normally 270 x 480. Taking the smaller value keeps the minimum from exceeding the size the
// window opens with: one placed at 216 x 384 may not shrink further.
SdlWindow::Rect SdlWindow::MinimumSize(const Rect& placed) {
  return {0, 0, std::min(kScreenWidth / 4, placed.w), std::min(kScreenHeight / 4, placed.h)};
}

void SdlWindow::SetLetterboxColor(float r, float g, float b) {
  // Clamped first, since a value outside 0 to 255 would wrap in a Uint8; 0.5 becomes 128.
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
        if (NeedsPicture(event.window.event)) state_->needsPresent = true;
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
      case SDL_MOUSEMOTION:
        // Only a held button drags; a touch's own motion comes as a finger event.
        if (!(event.motion.state & SDL_BUTTON_LMASK) || event.motion.which == SDL_TOUCH_MOUSEID) break;
        input.pointer.push_back(ToLogical(PointerEvent::Type::Move, static_cast<float>(event.motion.x),
                                          static_cast<float>(event.motion.y), windowW, windowH));
        break;
      case SDL_FINGERMOTION:
        input.pointer.push_back(ToLogical(PointerEvent::Type::Move, event.tfinger.x * static_cast<float>(windowW),
                                          event.tfinger.y * static_cast<float>(windowH), windowW, windowH));
        break;
      case SDL_MOUSEWHEEL:
        input.wheel += (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f) * event.wheel.preciseY;
        break;
      case SDL_KEYDOWN: {
        // The window's own key, as in every desktop app: not the game's.
        if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
          SetFullscreen(!state_->fullscreen);
          break;
        }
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
  ShowFrame(rgba, pitchBytes, Part{0, 0, kScreenWidth, kScreenHeight});
}

namespace {

// Bilinear weights of a downscale (or upscale) of `from` pixels onto `to`, each output
// pixel's centre mapped back onto the input: the same filter the renderer's LINEAR gives.
void Weights(int from, int to, std::vector<int>& at, std::vector<int>& weight) {
  at.resize(static_cast<std::size_t>(to));
  weight.resize(static_cast<std::size_t>(to));
  const double step = static_cast<double>(from) / to;
  for (int o = 0; o < to; ++o) {
    const double x = std::clamp((o + 0.5) * step - 0.5, 0.0, static_cast<double>(from - 1));
    int i = static_cast<int>(x);
    if (i >= from - 1) i = from - 2;
    at[static_cast<std::size_t>(o)] = i;
    weight[static_cast<std::size_t>(o)] = static_cast<int>(std::lround((x - i) * 256));
  }
}

}  // namespace

// The window pixels [x0, x1) x [y0, y1) of the scaled screen, whose top-left is at
// (originX, originY) in the surface, from the logical screen's RGBA words.
static void ScaleInto(SdlWindow::State& s, SDL_Surface* surface, const std::uint8_t* rgba, int pitchBytes, int originX,
                      int originY, int x0, int y0, int x1, int y1) {
  const SDL_PixelFormat* f = surface->format;
  const std::uint32_t alpha = f->Amask;
  const int rs = f->Rshift, gs = f->Gshift, bs = f->Bshift;
  auto* base = static_cast<std::uint8_t*>(surface->pixels);
  const int* columnAt = s.columnAt.data();
  const int* columnWeight = s.columnWeight.data();
  for (int y = y0; y < y1; ++y) {
    const int sy = s.rowAt[static_cast<std::size_t>(y)];
    const std::uint32_t wy = static_cast<std::uint32_t>(s.rowWeight[static_cast<std::size_t>(y)]);
    const auto* row0 = reinterpret_cast<const std::uint32_t*>(rgba + static_cast<std::ptrdiff_t>(sy) * pitchBytes);
    const auto* row1 = reinterpret_cast<const std::uint32_t*>(rgba + static_cast<std::ptrdiff_t>(sy + 1) * pitchBytes);
    auto* out =
        reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(originY + y) * surface->pitch) + originX;
    for (int x = x0; x < x1; ++x) {
      const int sx = columnAt[x];
      const std::uint32_t wx = static_cast<std::uint32_t>(columnWeight[x]);
      const std::uint32_t a = row0[sx], b = row0[sx + 1], c = row1[sx], d = row1[sx + 1];
      // Two channels at once (red and blue, then green and alpha), 8 bits apart with room
      // for the 16-bit products of the two blends.
      const std::uint32_t top_rb = ((a & 0xFF00FF) * (256 - wx) + (b & 0xFF00FF) * wx) >> 8 & 0xFF00FF;
      const std::uint32_t top_g = (((a >> 8) & 0xFF) * (256 - wx) + ((b >> 8) & 0xFF) * wx) >> 8;
      const std::uint32_t bot_rb = ((c & 0xFF00FF) * (256 - wx) + (d & 0xFF00FF) * wx) >> 8 & 0xFF00FF;
      const std::uint32_t bot_g = (((c >> 8) & 0xFF) * (256 - wx) + ((d >> 8) & 0xFF) * wx) >> 8;
      const std::uint32_t rb = (top_rb * (256 - wy) + bot_rb * wy) >> 8 & 0xFF00FF;
      const std::uint32_t g = (top_g * (256 - wy) + bot_g * wy) >> 8;
      // RGBA bytes read as a little-endian word: red in the low byte, blue in the third.
      out[x] = ((rb & 0xFF) << rs) | (g << gs) | (((rb >> 16) & 0xFF) << bs) | alpha;
    }
  }
}

bool SdlWindow::ShowChangedPart(const void* rgba, int pitchBytes, Part changed) {
  State& s = *state_;
  SDL_Surface* surface = SDL_GetWindowSurface(s.window);
  if (!surface || surface->format->BytesPerPixel != 4) return false;
  if (surface != s.shownOn) s.needsPresent = true;
  const bool any = changed.w > 0 && changed.h > 0;
  if (!any && !s.needsPresent) return true;
  const Letterbox box = Fit(surface->w, surface->h);
  const int originX = static_cast<int>(box.x + 0.5f), originY = static_cast<int>(box.y + 0.5f);
  const int w = std::clamp(static_cast<int>(kScreenWidth * box.scale + 0.5f), 1, surface->w - originX);
  const int h = std::clamp(static_cast<int>(kScreenHeight * box.scale + 0.5f), 1, surface->h - originY);
  if (w != s.scaledW || h != s.scaledH) {
    Weights(kScreenWidth, w, s.columnAt, s.columnWeight);
    Weights(kScreenHeight, h, s.rowAt, s.rowWeight);
    s.scaledW = w;
    s.scaledH = h;
    s.needsPresent = true;
  }
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  const auto* bytes = static_cast<const std::uint8_t*>(rgba);
  if (s.needsPresent) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, s.barR, s.barG, s.barB));
    ScaleInto(s, surface, bytes, pitchBytes, originX, originY, 0, 0, w, h);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(s.window);
  } else {
    // The window pixels whose two-by-two blend reaches into the part, one more on each side.
    const double kx = static_cast<double>(w) / kScreenWidth, ky = static_cast<double>(h) / kScreenHeight;
    const int x0 = std::clamp(static_cast<int>(std::floor(changed.x * kx)) - 1, 0, w);
    const int y0 = std::clamp(static_cast<int>(std::floor(changed.y * ky)) - 1, 0, h);
    const int x1 = std::clamp(static_cast<int>(std::ceil((changed.x + changed.w) * kx)) + 1, 0, w);
    const int y1 = std::clamp(static_cast<int>(std::ceil((changed.y + changed.h) * ky)) + 1, 0, h);
    ScaleInto(s, surface, bytes, pitchBytes, originX, originY, x0, y0, x1, y1);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    const SDL_Rect rect{originX + x0, originY + y0, x1 - x0, y1 - y0};
    if (rect.w > 0 && rect.h > 0) SDL_UpdateWindowSurfaceRects(s.window, &rect, 1);
  }
  s.shownOn = surface;
  s.needsPresent = false;
  return true;
}

void SdlWindow::ShowFrame(const void* rgba, int pitchBytes, Part changed) {
  if (state_->ownSurface) {
    if (state_->window) ShowChangedPart(rgba, pitchBytes, changed);
    return;
  }
  if (!state_->frame) return;
  const bool any = changed.w > 0 && changed.h > 0;
  if (!any && !state_->needsPresent) return;
  if (any) {
    const SDL_Rect part{changed.x, changed.y, changed.w, changed.h};
    const auto* first = static_cast<const std::uint8_t*>(rgba) + static_cast<std::ptrdiff_t>(changed.y) * pitchBytes +
                        static_cast<std::ptrdiff_t>(changed.x) * 4;
    SDL_UpdateTexture(state_->frame, &part, first, pitchBytes);
  }
  state_->needsPresent = false;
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

bool SdlWindow::SetIcon(const std::string& pngFile) {
  if (!state_->window) return false;
  SDL_Surface* icon = IMG_Load(pngFile.c_str());
  if (!icon) {
    state_->log->Warning("window: no icon at " + pngFile + " (" + IMG_GetError() + ")");
    return false;
  }
  SDL_SetWindowIcon(state_->window, icon);
  SDL_FreeSurface(icon);
  return true;
}

void SdlWindow::SetFullscreen(bool on) {
  if (!state_->window || on == state_->fullscreen) return;
  if (SDL_SetWindowFullscreen(state_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    state_->log->Warning(std::string("window: cannot change full screen: ") + SDL_GetError());
    return;
  }
  state_->fullscreen = on;
  state_->needsPresent = true;
}

bool SdlWindow::Fullscreen() const { return state_->fullscreen; }

}  // namespace trivium

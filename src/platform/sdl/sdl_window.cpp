#include "platform/sdl/sdl_window.h"

#include <SDL.h>

#include <algorithm>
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
  bool closeRequested = false;
};

namespace {

std::optional<Key> MapKey(const SDL_Keysym& key) {
  if (key.scancode == SDL_SCANCODE_AC_BACK) return Key::Back;
  switch (key.sym) {
    case SDLK_ESCAPE: case SDLK_AC_BACK: return Key::Back;
    case SDLK_RETURN: case SDLK_KP_ENTER: case SDLK_RETURN2: return Key::Enter;
    case SDLK_1: case SDLK_KP_1: return Key::Num1;
    case SDLK_2: case SDLK_KP_2: return Key::Num2;
    case SDLK_3: case SDLK_KP_3: return Key::Num3;
    case SDLK_4: case SDLK_KP_4: return Key::Num4;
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

PointerEvent ToLogical(PointerEvent::Type type, float wx, float wy, int windowW, int windowH) {
  const SdlWindow::Letterbox box = SdlWindow::Fit(windowW, windowH);
  return {type, (wx - box.x) / box.scale, (wy - box.y) / box.scale};
}

}  // namespace

SdlWindow::SdlWindow(bool headless, const std::string& title, Log& log) : state_(std::make_unique<State>()) {
  state_->log = &log;
  state_->headless = headless;
  if (headless) return;
  // Half the logical size fits a laptop screen; the player can resize it freely.
  state_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth / 2,
                                    kScreenHeight / 2, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!state_->window) {
    log.Error(std::string("cannot open the window: ") + SDL_GetError());
    return;
  }
  SDL_SetWindowMinimumSize(state_->window, kScreenWidth / 8, kScreenHeight / 8);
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
}

bool SdlWindow::Ok() const { return state_->headless || state_->frame; }
bool SdlWindow::Headless() const { return state_->headless; }
bool SdlWindow::CloseRequested() const { return state_->closeRequested; }
void* SdlWindow::NativeWindow() const { return state_->window; }

SdlWindow::Letterbox SdlWindow::Fit(int windowWidth, int windowHeight) {
  if (windowWidth <= 0 || windowHeight <= 0) return {};
  const float scale = std::min(static_cast<float>(windowWidth) / kScreenWidth,
                               static_cast<float>(windowHeight) / kScreenHeight);
  return {(static_cast<float>(windowWidth) - kScreenWidth * scale) / 2,
          (static_cast<float>(windowHeight) - kScreenHeight * scale) / 2, scale};
}

FrameInput SdlWindow::PumpEvents() {
  FrameInput input;
  int windowW = kScreenWidth;
  int windowH = kScreenHeight;
  if (state_->window) SDL_GetWindowSize(state_->window, &windowW, &windowH);
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT:
        state_->closeRequested = true;
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) state_->closeRequested = true;
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && state_->window) {
          SDL_GetWindowSize(state_->window, &windowW, &windowH);
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // A touch also arrives as a made-up mouse click; the finger event below counts.
        if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) break;
        input.pointer.push_back(ToLogical(
            event.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Type::Down : PointerEvent::Type::Up,
            static_cast<float>(event.button.x), static_cast<float>(event.button.y), windowW, windowH));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
        // Fingers come as fractions of the window.
        input.pointer.push_back(ToLogical(event.type == SDL_FINGERDOWN ? PointerEvent::Type::Down
                                                                       : PointerEvent::Type::Up,
                                          event.tfinger.x * static_cast<float>(windowW),
                                          event.tfinger.y * static_cast<float>(windowH), windowW, windowH));
        break;
      case SDL_KEYDOWN: {
        const auto key = MapKey(event.key.keysym);
        // Holding Backspace keeps deleting; every other key counts once per press.
        if (key && (!event.key.repeat || *key == Key::Backspace)) input.keysDown.push_back(*key);
        break;
      }
      case SDL_TEXTINPUT:
        input.text += event.text.text;
        break;
      default:
        break;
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
  SDL_SetRenderDrawColor(state_->presenter, 0, 0, 0, 255);
  SDL_RenderClear(state_->presenter);
  SDL_RenderCopy(state_->presenter, state_->frame, nullptr, &dst);
  SDL_RenderPresent(state_->presenter);
}

}  // namespace trivium

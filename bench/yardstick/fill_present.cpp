// The plainest yardstick of the start-up benchmark: an SDL program that starts the video
// subsystem as the headless game does (the dummy driver), fills one frame at the logical
// screen size, presents it to a window, and exits. It links SDL alone. What the game spends
// above it is everything it does that a program showing one frame need not do.
#include <SDL.h>

#include <cstdio>

int main() {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "fill_present: SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("yardstick", 0, 0, 1080, 1920, SDL_WINDOW_HIDDEN);
  SDL_Surface* frame = window ? SDL_GetWindowSurface(window) : nullptr;
  if (!frame) {
    std::fprintf(stderr, "fill_present: no window surface: %s\n", SDL_GetError());
    return 1;
  }
  SDL_FillRect(frame, nullptr, SDL_MapRGB(frame->format, 0x1E, 0x1B, 0x4B));
  SDL_UpdateWindowSurface(window);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

// The yardstick of the start-up benchmark: the least a program that shows this game must
// do. It initialises SDL on the dummy video driver, opens a font with SDL_ttf, loads one
// PNG with SDL_image and renders one frame in software at the logical screen size, then
// exits. Usage: minimal_sdl FONT.ttf PICTURE.png
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>

namespace {

int Fail(const char* step) {
  std::fprintf(stderr, "minimal_sdl: %s: %s\n", step, SDL_GetError());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: minimal_sdl FONT.ttf PICTURE.png\n");
    return 2;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("SDL_Init");
  if (TTF_Init() != 0) return Fail("TTF_Init");
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) return Fail("IMG_Init");

  TTF_Font* font = TTF_OpenFont(argv[1], 72);
  if (!font) return Fail("TTF_OpenFont");
  SDL_Surface* picture = IMG_Load(argv[2]);
  if (!picture) return Fail("IMG_Load");

  SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGBA32);
  if (!screen) return Fail("SDL_CreateRGBSurfaceWithFormat");
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(screen);
  if (!renderer) return Fail("SDL_CreateSoftwareRenderer");

  SDL_SetRenderDrawColor(renderer, 0x1E, 0x1B, 0x4B, 0xFF);
  SDL_RenderClear(renderer);
  SDL_Texture* pictureTexture = SDL_CreateTextureFromSurface(renderer, picture);
  SDL_Rect pictureRect{412, 320, 256, 256};
  SDL_RenderCopy(renderer, pictureTexture, nullptr, &pictureRect);
  SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Trivium", SDL_Color{0xF8, 0xFA, 0xFC, 0xFF});
  if (!text) return Fail("TTF_RenderUTF8_Blended");
  SDL_Texture* textTexture = SDL_CreateTextureFromSurface(renderer, text);
  SDL_Rect textRect{(1080 - text->w) / 2, 96, text->w, text->h};
  SDL_RenderCopy(renderer, textTexture, nullptr, &textRect);
  SDL_RenderPresent(renderer);

  SDL_DestroyTexture(textTexture);
  SDL_FreeSurface(text);
  SDL_DestroyTexture(pictureTexture);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(screen);
  SDL_FreeSurface(picture);
  TTF_CloseFont(font);
  IMG_Quit();
  TTF_Quit();
  SDL_Quit();
  return 0;
}

#include "platform/sdl/sdl_jobs.h"

#include <SDL.h>

#include "core/jobs.h"

namespace trivium {

void ForgetSdlStateAtThreadEnd(JobSystem& jobs) {
  // Safe after SDL_Quit: it reads only the thread's own slot, which SDL never takes back.
  jobs.AtThreadEnd([] { SDL_TLSCleanup(); });
}

SharedPixelFormats::SharedPixelFormats() {
  // Text is rendered in ARGB8888 (SDL_ttf's blended text) and pictures converted to RGBA32;
  // SDL_image decodes into the others.
  for (const Uint32 code : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGB24,
                            SDL_PIXELFORMAT_BGR24, SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_INDEX8}) {
    if (SDL_PixelFormat* format = SDL_AllocFormat(code)) kept_.push_back(format);
  }
}

SharedPixelFormats::~SharedPixelFormats() {
  for (SDL_PixelFormat* format : kept_) SDL_FreeFormat(format);
}

}  // namespace trivium

#include "platform/sdl/sdl_jobs.h"

#include <SDL.h>

#include "core/jobs.h"

namespace trivium {

void ForgetSdlStateAtThreadEnd(JobSystem& jobs) {
  // Safe after SDL_Quit: it reads only the thread's own slot, which SDL never takes back.
  jobs.AtThreadEnd([] { SDL_TLSCleanup(); });
}

}  // namespace trivium

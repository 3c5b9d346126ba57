#include "platform/sdl/quiet_sound_system.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace trivium {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
namespace {

// The shape of ALSA's snd_lib_error_handler_t, declared here so the build needs no ALSA
// headers: the library is found at run time, as SDL finds it.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void DropAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietSoundSystemErrors() {
  // Kept loaded for the process's life: the handler must outlive every use of the library.
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!alsa) return;
  auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (set) set(&DropAlsaError);
}
#else
void QuietSoundSystemErrors() {}
#endif

}  // namespace trivium

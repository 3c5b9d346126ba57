#pragma once
// SDL keeps some state per thread (the text of the last error) and frees it only for the
// threads it started itself, or when a thread tells it so. Every thread of the game's job
// system may call SDL (decoding a picture, opening the sound device, laying out text), so
// each tells SDL as it ends.
//
// SDL also keeps one pixel format per format code, shared by every surface of that code:
// the first surface of a code allocates it and the last one freed frees it, both under a
// lock of SDL's own. Kept from the frame thread (SharedPixelFormats), the formats that
// text and pictures use on job threads are made before any job begins and never freed
// there, so jobs only count references to memory written before they started. (SDL is not
// built for the thread sanitizer, which cannot see that lock: a format made on one job
// thread and read on another reads to it as a race, though SDL's lock orders the two.)
#include <vector>

struct SDL_PixelFormat;

namespace trivium {

class JobSystem;

void ForgetSdlStateAtThreadEnd(JobSystem& jobs);

class SharedPixelFormats {
 public:
  SharedPixelFormats();
  ~SharedPixelFormats();
  SharedPixelFormats(const SharedPixelFormats&) = delete;
  SharedPixelFormats& operator=(const SharedPixelFormats&) = delete;

 private:
  std::vector<SDL_PixelFormat*> kept_;
};

}  // namespace trivium

#pragma once
// Decoding through SDL_image after our own look at the header: the size a file claims is
// checked against the cap before a single pixel is decoded. PNG encoding through libpng,
// tuned for game screens (flat colour, gradients, text).
#include "core/services/image.h"
#include "platform/sdl/sdl_jobs.h"

namespace trivium {

// The type and size a file's header announces, without decoding it.
struct ImageHeader {
  enum class Format { Unknown, Png, Jpeg, Gif, WebP, Bmp } format = Format::Unknown;
  int width = 0;
  int height = 0;
};
Result<ImageHeader> ReadImageHeader(const std::vector<std::uint8_t>& bytes);

class SdlImageCodec final : public ImageCodec {
 public:
  Result<Bitmap> Decode(const std::vector<std::uint8_t>& bytes) override;
  Result<std::vector<std::uint8_t>> EncodePng(const Bitmap& bitmap) override;

 private:
  SharedPixelFormats formats_;  // decoding runs on job threads: see sdl_jobs.h
};

}  // namespace trivium

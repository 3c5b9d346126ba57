#pragma once
// Decoding by the type the bytes announce (PNG, JPEG, GIF, WebP, BMP), with a cap on the
// dimensions before any pixels are decoded; PNG encoding.
//
// The cap comes from the screen: the game draws into 1080 x 1920 pixels, so no picture
// it shows can use more than that; twice the long side (3840) and twice each side in
// pixels (2160 x 3840, 8.3 million) leave room for a picture meant to be shrunk, while the
// largest one costs some 33 MB while it is decoded instead of the 256 MiB of 8192 x 8192.
#include <cstdint>
#include <vector>

#include "core/result.h"
#include "core/types.h"

namespace trivium {

class ImageCodec {
 public:
  static constexpr int kMaxDimension = 3840;
  static constexpr std::uint64_t kMaxPixels = 2160ull * 3840ull;
  virtual ~ImageCodec() = default;
  // Fails (never hands back a placeholder) when the bytes are not a picture it knows.
  virtual Result<Bitmap> Decode(const std::vector<std::uint8_t>& bytes) = 0;
  virtual Result<std::vector<std::uint8_t>> EncodePng(const Bitmap& bitmap) = 0;
};

}  // namespace trivium

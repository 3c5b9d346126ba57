#pragma once
// Decoding by the type the bytes announce (PNG, JPEG, GIF, WebP, BMP), with a cap on the
// dimensions before any pixels are decoded; PNG encoding.
#include <cstdint>
#include <vector>

#include "core/result.h"
#include "core/types.h"

namespace trivium {

class ImageCodec {
 public:
  static constexpr int kMaxDimension = 8192;
  virtual ~ImageCodec() = default;
  // Fails (never hands back a placeholder) when the bytes are not a picture it knows.
  virtual Result<Bitmap> Decode(const std::vector<std::uint8_t>& bytes) = 0;
  virtual Result<std::vector<std::uint8_t>> EncodePng(const Bitmap& bitmap) = 0;
};

}  // namespace trivium

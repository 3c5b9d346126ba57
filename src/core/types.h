#pragma once
// Small value types shared by the scene, the renderer and the game.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace trivium {

struct Vec2 {
  float x = 0, y = 0;
  bool operator==(const Vec2&) const = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  bool operator==(const Vec3&) const = default;
};

// Red, green, blue, alpha as floats 0 to 1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
};

// Screen rectangle in logical pixels, origin top-left, y down.
struct ScreenRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

// An RGBA8 image in memory, rows top to bottom.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4
};

class LazyPixels;
class Worker;

// What a Picture shows (a sprite): a resource picture, or one made from a bitmap, with its pivot.
struct Sprite {
  std::string name;                      // resource path ("Images/flag_fr") or a label such as "bitmap"
  std::shared_ptr<const Bitmap> bitmap;  // the pixels of a picture the game made
  std::shared_ptr<LazyPixels> lazy;      // or those of a file, decoded when first needed
  Vec2 pivot{0.5f, 0.5f};

  // The pixels, decoded here if need be, waited for while the worker decodes them; null
  // when there are none or the file cannot be decoded.
  std::shared_ptr<const Bitmap> Pixels() const;
  // The same without waiting: null while the worker decodes them (a frame draws on).
  std::shared_ptr<const Bitmap> PixelsNow() const;
  // Hands the decode of a file's pixels to the worker, kept within a box when one is
  // given (LazyPixels::DecodeOn); nothing for a made picture.
  void DecodeOn(Worker& worker, int fitWidth = 0, int fitHeight = 0) const;
  // Hands the decode to the worker before any frame needs it; a frame that draws it first
  // waits for it (LazyPixels::DecodeAheadOn). Nothing for a made picture.
  void DecodeAheadOn(Worker& worker) const;
  // True while the worker has the pixels to decode.
  bool Decoding() const;
};
using SpritePtr = std::shared_ptr<const Sprite>;

// A sound effect: decoded by the audio backend from the resource's bytes.
struct SoundClip {
  std::string name;                 // resource path without extension
  std::vector<std::uint8_t> bytes;  // the file's bytes (WAV or OGG), for a clip made in memory
  // For a clip of a file: reads the file's bytes. A scene names every sound of its game and
  // a start plays one, so a file is read when the clip is first played, not when it loads.
  std::function<std::optional<std::vector<std::uint8_t>>()> read;

  // `bytes`, or what `read` gives, read the first time they are asked for (on the frame
  // thread); empty when the file cannot be read any more.
  const std::vector<std::uint8_t>& Bytes() const {
    if (!read) return bytes;
    if (!readBytes_) readBytes_ = read().value_or(std::vector<std::uint8_t>{});
    return *readBytes_;
  }

 private:
  mutable std::optional<std::vector<std::uint8_t>> readBytes_;
};
using SoundClipPtr = std::shared_ptr<const SoundClip>;

}  // namespace trivium

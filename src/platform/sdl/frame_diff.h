#pragma once
// A window's frame drawn again only where it changed. The scene walk draws into a
// RecordingPainter, which keeps each call as plain values; comparing them with the last
// frame's calls gives the rectangle where the two frames can differ, and the calls are then
// played into the software painter clipped to it. A frame whose calls are the same as the
// last one's draws nothing and presents nothing: the home page with one pulsing button
// redraws only that button.
//
// Every call of the Painter interface draws only inside its own box (its rectangle, grown
// by the anti-aliased edge, or the turned picture's circumscribed square) and only from
// what it is given and the pixels under it, so drawing the calls again within a clip gives,
// inside it, the same pixels as drawing the whole frame.
#include <cstdint>
#include <vector>

#include "platform/sdl/painter.h"
#include "platform/sdl/raster.h"

namespace trivium {

struct PaintCall {
  enum class Kind : std::uint8_t { Clear, RoundRect, Mask, Image, ImageTurned };
  Kind kind = Kind::Clear;
  bool round = false;
  raster::Clip clip;
  float f[6] = {0, 0, 0, 0, 0, 0};  // the call's float arguments, in order
  int i[4] = {0, 0, 0, 0};          // its integer ones
  raster::Rgb color;
  float alpha = 1;
  // What it draws from: the cached mask or picture, and the pixels it held (a cache entry
  // made again holds new pixels).
  const void* source = nullptr;
  const void* sourcePixels = nullptr;
  int sourceW = 0, sourceH = 0;

  bool operator==(const PaintCall& o) const;
  // Where it can change pixels (within its clip); empty when nowhere.
  raster::Clip Box() const;
};

class RecordingPainter final : public Painter {
 public:
  explicit RecordingPainter(raster::Clip whole) : whole_(whole) {}

  raster::Clip Whole() const override { return whole_; }
  void Clear(raster::Rgb color) override;
  void FillRoundRect(const raster::Clip& clip, float x0, float y0, float x1, float y1, float radius, raster::Rgb color,
                     float alpha) override;
  void DrawMask(const raster::Clip& clip, CachedMask& mask, int x, int y, int dstW, int dstH, raster::Rgb color,
                float alpha) override;
  void DrawImage(const raster::Clip& clip, CachedImage& image, int x, int y, int dstW, int dstH, float radius,
                 float tintR, float tintG, float tintB, float alpha) override;
  void DrawImageTurned(const raster::Clip& clip, CachedImage& image, float x, float y, float dstW, float dstH,
                       float degrees, float alpha, bool round) override;

  const std::vector<PaintCall>& Calls() const { return calls_; }
  std::vector<PaintCall> TakeCalls() { return std::move(calls_); }

  // Plays the calls into the frame with the software painter's blits, each clipped to
  // `dirty` as well. The masks and pictures the calls name must still be alive: play them
  // in the frame that recorded them.
  void Replay(raster::Target target, const raster::Clip& dirty) const;

 private:
  // A picture's call, with what it draws from, kept for the replay and the comparison.
  void RecordImageCall(PaintCall& call, CachedImage& image);

  raster::Clip whole_;
  std::vector<PaintCall> calls_;
  // The sources by call, for Replay (the calls keep only their identity).
  std::vector<CachedMask*> masks_;
  std::vector<CachedImage*> images_;
};

// The smallest rectangle outside which frames drawn by `before` and `after` are equal:
// empty when the calls are the same, the union of the boxes of the calls that differ (in
// either frame) otherwise.
raster::Clip ChangedBetween(const std::vector<PaintCall>& before, const std::vector<PaintCall>& after,
                            const raster::Clip& whole);

}  // namespace trivium

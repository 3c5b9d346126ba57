#pragma once
// The category wheel as a picture: the segments, each with its category's tile and name
// standing toward the rim, composed once; the wheel's element turns it. And the arithmetic
// of which segment a turn brings under the pointer at the top.
#include <vector>

#include "core/types.h"

namespace trivium {

struct WheelSegment {
  const Bitmap* tile = nullptr;  // the category's picture, or null
  const Bitmap* name = nullptr;  // the name as coverage in the alpha channel, or null
  Color color;                   // the segment's ground
};

struct WheelLook {
  int size = 720;       // the square bitmap's side
  float rimWidth = 14;  // the ring at the edge
  Color rim{0.973f, 0.980f, 0.988f, 1};
  Color divider{0.973f, 0.980f, 0.988f, 0.85f};
  Color nameColor{0.973f, 0.980f, 0.988f, 1};
  float tileRadius = 0.56f;  // centre of the tile, as a fraction of the radius
  float tileSize = 0.30f;    // the tile's side, as a fraction of the radius
  float nameRadius = 0.84f;  // centre of the name
  float nameWidth = 0.62f;   // the name box, as fractions of the radius
  float nameHeight = 0.22f;
};

// Segment k is centred k × 360 / n degrees clockwise from the top. Outside the wheel the
// bitmap is transparent.
Bitmap ComposeWheel(const std::vector<WheelSegment>& segments, const WheelLook& look);
// The same, a band of rows at a time: rows [y0, y1) of `out`, a look.size square that
// starts transparent. Each pixel depends on nothing but its place, so the bands can be made
// in any order, on any thread, and the picture is the same.
void ComposeWheelRows(const std::vector<WheelSegment>& segments, const WheelLook& look, Bitmap& out, int y0, int y1);

// The segment under a pointer at the top when the wheel is turned clockwise by `degrees`.
int SegmentAtTop(float degrees, int segments);
// The smallest clockwise turn from `degrees` (plus whole turns) that brings segment k to the top.
float TurnToSegment(float degrees, int k, int segments, int wholeTurns);

}  // namespace trivium

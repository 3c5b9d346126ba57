#pragma once
// Shrinking a decoded picture to the size it is drawn at, so that a large picture costs
// what the screen can show of it and no more.
#include "core/types.h"

namespace trivium {

// The bitmap scaled down, keeping its aspect, to fit within maxWidth x maxHeight (each
// output pixel the average of the source pixels it covers). A bitmap that fits already,
// or a box of no size, is returned as it is.
Bitmap FitWithin(Bitmap bitmap, int maxWidth, int maxHeight);

}  // namespace trivium

#pragma once
// The share button of the random-category game.
#include "share/native_share.h"
#include "variants/demo2_controller.h"

namespace trivium {

class Demo2NativeShare final : public ComponentKind<"Demo2NativeShare", NativeShareFor<Demo2Controller>> {};

}  // namespace trivium

#pragma once
// The share button of the category-list game.
#include "share/native_share.h"
#include "variants/demo1_controller.h"

namespace trivium {

class Demo1NativeShare final : public ComponentKind<"Demo1NativeShare", NativeShareFor<Demo1Controller>> {};

}  // namespace trivium

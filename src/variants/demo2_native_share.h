#pragma once
// The share button of the random-category game.
#include <string_view>

#include "share/native_share.h"
#include "variants/demo2_controller.h"

namespace trivium {

class Demo2NativeShare final : public NativeShareFor<Demo2Controller> {
 public:
  static constexpr std::string_view kTypeName = "Demo2NativeShare";
  std::string_view TypeName() const override { return kTypeName; }
};

}  // namespace trivium

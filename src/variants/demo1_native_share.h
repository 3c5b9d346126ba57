#pragma once
// The share button of the category-list game.
#include <string_view>

#include "share/native_share.h"
#include "variants/demo1_controller.h"

namespace trivium {

class Demo1NativeShare final : public NativeShareFor<Demo1Controller> {
 public:
  static constexpr std::string_view kTypeName = "Demo1NativeShare";
  std::string_view TypeName() const override { return kTypeName; }
};

}  // namespace trivium

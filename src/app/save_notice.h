#pragma once
// A small line at the very top of the screen, above the header's buttons, while the
// player's progress cannot reach the disk (the data folder cannot be used, or saves fail):
// the player learns it before playing a game that will be lost. The app adds it only when
// that happens; it takes no touches and covers none of the scene's elements.
#include <functional>

#include "core/scene/component.h"

namespace trivium {

class SaveNotice final : public ComponentKind<"SaveNotice"> {
 public:
  void Update() override;

  // Adds the notice at the top of the scene; notKept says whether progress is lost now.
  static SaveNotice& AddTo(Scene& scene, std::function<bool()> notKept);

  static constexpr const char* kText = "Progress cannot be saved: the game's data folder cannot be used";

 private:
  std::function<bool()> notKept_;
  Element* card_ = nullptr;
};

}  // namespace trivium

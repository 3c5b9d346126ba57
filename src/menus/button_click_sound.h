#pragma once
// Every button of the scene clicks when pressed. The click plays on this element's own sound
// player, so the game's sound effects are never cut by it, and only while the sound setting
// is on (the global audio pause would otherwise keep it for later). It sounds in the frame
// after the press, behind whatever sound the press itself starts.
#include <cstdint>

#include "core/scene/component.h"
#include "core/types.h"

namespace trivium {

class SoundPlayer;

class ButtonClickSound final : public ComponentKind<"ButtonClickSound"> {
 public:
  void Reflect(FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  SoundClipPtr Click;

 private:
  SoundPlayer* player_ = nullptr;
  bool pending_ = false;  // a button was pressed and its click has not sounded yet
  std::uint64_t pressFrame_ = 0;
};

// Whether the player has the sound on: the stored setting, and no global pause.
bool SoundIsOn(const struct Host& host);

}  // namespace trivium

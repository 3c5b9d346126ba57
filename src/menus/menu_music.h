#pragma once
// A quiet music loop while the menus are up (the menu pages and the category screen), on its
// own sound player; it stops in a game and whenever the sound setting is off.
#include "core/scene/component.h"
#include "core/types.h"

namespace trivium {

class SoundPlayer;

class MenuMusic final : public ComponentKind<"MenuMusic"> {
 public:
  void Reflect(FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  SoundClipPtr Loop;
  Element* MenuCanvas = nullptr;
  Element* CategoryCanvas = nullptr;

  bool Playing() const { return playing_; }

 private:
  SoundPlayer* player_ = nullptr;
  bool playing_ = false;  // true while the loop is meant to sound
};

}  // namespace trivium

#pragma once
// A level reached is celebrated where the player looks: at the moment the level of the game
// being played goes up, a banner ("Level 3!") pops in over the level caption of the top bar
// and a short jingle plays; it stays for Seconds. It covers only the level caption and its
// bar, never the game's own views.
#include "quiz/play_effect.h"

namespace trivium {

class LevelUpBanner final : public ComponentKind<"LevelUpBanner", PlayEffect> {
 public:
  void Reflect(FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  float Seconds = 2;         // how long it stays
  float PopSeconds = 0.25f;  // the pop-in
  std::string Format = "Level {}!";
  SoundClipPtr Jingle;  // played on the element's own sound player

  bool Showing() const { return start_ >= 0; }

 protected:
  void OnJudged(const Judgement& judgement) override;

 private:
  Element* banner_ = nullptr;
  double start_ = -1;
  int level_ = 0;  // the level before the judgement: what the caption showed
};

}  // namespace trivium

#pragma once
// A game put away is a game paused: when the window is minimised, hidden or loses focus (the
// page is hidden) while a question is on screen, this presses pause for the player, so the
// countdown and the lives wait. On return the pause panel is there, as after the pause
// button, and the player resumes from it. Anywhere else (the menu, the category screen, a
// loading game, the game-over panel, a review the player is reading) it does nothing.
#include "core/scene/component.h"

namespace trivium {

class QuizController;

class PauseWhenAway final : public ComponentKind<"PauseWhenAway"> {
 public:
  void Reflect(FieldVisitor&) override {}
  void Start() override;
  void Update() override;

  // Times it paused the game.
  int Pauses() const { return pauses_; }

 private:
  ComponentRef<QuizController> controller_;
  int pauses_ = 0;
};

}  // namespace trivium

#include "quiz/pause_when_away.h"

#include "core/scene/scene.h"
#include "core/services/host.h"
#include "core/services/input.h"
#include "quiz/quiz_controller.h"
#include "quiz/views.h"

namespace trivium {

void PauseWhenAway::Start() { controller_ = GetScene().FindAny<QuizController>(); }

void PauseWhenAway::Update() {
  if (!GetHost().input.Current().putAway) return;
  QuizController* controller = controller_.Get();
  if (!controller || controller->CurrentScreen() != Screen::Question) return;
  // The random game's review waits for the player's continue with no clock running; the
  // pause button's first press would only close it.
  if (views::Shown(controller->ReviewPanel)) return;
  controller->PauseGame();
  ++pauses_;
}

}  // namespace trivium

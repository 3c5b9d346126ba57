/*
 * Registers the modes' controller and the game recorder with the component registry it is given.
 */
#include "modes/register.h"

#include "core/scene/registry.h"
#include "modes/game_recorder.h"
#include "modes/modes_controller.h"

namespace trivium {

void RegisterModeComponents(ComponentRegistry& registry) {
  registry.Register<ModesController>();
  registry.Register<GameRecorder>();
}

}  // namespace trivium

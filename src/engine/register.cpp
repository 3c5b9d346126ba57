/*
 * Adds the answer mark and the countdown tint to the registry it is given.
 */
#include "engine/register.h"

#include "engine/answer_mark.h"
#include "engine/countdown_tint.h"

namespace trivium {

void RegisterEngineComponents(ComponentRegistry& registry) {
  registry.Register<AnswerMark>();
  registry.Register<CountdownTint>();
}

}  // namespace trivium

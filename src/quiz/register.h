#pragma once
#include "core/scene/registry.h"

namespace trivium {

// The quiz's own scene components: the answer marks, the countdown tint and the feedback of play.
void RegisterQuizComponents(ComponentRegistry& registry);

}  // namespace trivium

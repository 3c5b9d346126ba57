#pragma once
#include "core/scene/registry.h"

namespace trivium {

// The quiz's own scene components: the answer marks and the countdown tint.
void RegisterQuizComponents(ComponentRegistry& registry);

}  // namespace trivium

#pragma once
#include "core/scene/registry.h"

namespace trivium {

// The engine folder's scene components: the answer marks and the countdown tint.
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace trivium

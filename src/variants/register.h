#pragma once
#include "core/scene/registry.h"

namespace trivium {

// Adds this folder's component kinds to the registry that scene files are read with.
void RegisterVariantComponents(ComponentRegistry& registry);

}  // namespace trivium

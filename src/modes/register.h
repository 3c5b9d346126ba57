/*
 * Declares the call that registers the modes' components with a registry.
 */
#pragma once

namespace trivium {

class ComponentRegistry;

void RegisterModeComponents(ComponentRegistry& registry);

}  // namespace trivium

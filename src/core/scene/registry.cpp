/*
 * Creates components by type name from a table of factories. Registering a name again replaces its
 * factory, and Create returns null for an unknown name. WithEngineKinds returns a registry filled
 * with the built-in kinds, which the caller owns and can extend.
 */
#include "core/scene/registry.h"

#include "core/scene/ui.h"

namespace trivium {

void ComponentRegistry::Register(std::string name, Factory factory) {
  factories_[std::move(name)] = std::move(factory);
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
  auto it = factories_.find(name);
  if (it == factories_.end()) return nullptr;
  return it->second();
}

bool ComponentRegistry::Has(std::string_view name) const { return factories_.find(name) != factories_.end(); }

ComponentRegistry ComponentRegistry::WithEngineKinds() {
  ComponentRegistry registry;
  registry.Register<Label>();
  registry.Register<Picture>();
  registry.Register<Button>();
  registry.Register<TextInput>();
  registry.Register<Slider>();
  registry.Register<Animation>();
  registry.Register<FadeGroup>();
  registry.Register<SoundPlayer>();
  registry.Register<Camera>();
  return registry;
}

}  // namespace trivium

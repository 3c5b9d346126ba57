#include "app/game_registry.h"

#include "ads/register.h"
#include "menus/register.h"
#include "share/register.h"
#include "variants/register.h"

namespace trivium {

ComponentRegistry GameRegistry() {
  ComponentRegistry registry = ComponentRegistry::WithEngineKinds();
  RegisterAdComponents(registry);
  RegisterShareComponents(registry);
  RegisterMenuComponents(registry);
  RegisterVariantComponents(registry);
  return registry;
}

}  // namespace trivium

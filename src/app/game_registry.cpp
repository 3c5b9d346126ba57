/*
 * Builds a new registry by value on each call: the engine's kinds go in first, then those of the
 * ads, share, menus, variants and modes modules, and the demo controller last.
 */
#include "app/game_registry.h"

#include "ads/register.h"
#include "app/demo_controller.h"
#include "menus/register.h"
#include "modes/register.h"
#include "share/register.h"
#include "variants/register.h"

namespace trivium {

ComponentRegistry GameRegistry() {
  ComponentRegistry registry = ComponentRegistry::WithEngineKinds();
  RegisterAdComponents(registry);
  RegisterShareComponents(registry);
  RegisterMenuComponents(registry);
  RegisterVariantComponents(registry);
  RegisterModeComponents(registry);
  registry.Register<DemoController>();  // until the game scenes replace the demo
  return registry;
}

}  // namespace trivium

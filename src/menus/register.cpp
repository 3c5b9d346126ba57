#include "menus/register.h"

namespace trivium {

void RegisterMenuComponents(ComponentRegistry& registry) {
  (void)registry;
}

}  // namespace trivium

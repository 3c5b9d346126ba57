#include "ads/register.h"

namespace trivium {

void RegisterAdComponents(ComponentRegistry& registry) {
  (void)registry;
}

}  // namespace trivium

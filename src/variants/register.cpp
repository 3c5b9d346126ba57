#include "variants/register.h"

namespace trivium {

void RegisterVariantComponents(ComponentRegistry& registry) {
  (void)registry;
}

}  // namespace trivium

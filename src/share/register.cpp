#include "share/register.h"

namespace trivium {

void RegisterShareComponents(ComponentRegistry& registry) {
  (void)registry;
}

}  // namespace trivium

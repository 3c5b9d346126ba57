/*
 * Looks up and replaces the keyed values that a JavaObject carries by scanning its list in order.
 * SetJavaState dereferences the object, so it needs a non-null one.
 */
#include "mobile/android_bridge.h"

#include <utility>

namespace trivium {

const JavaValue* JavaState(const JavaRef& object, const std::string& key) {
  if (!object) return nullptr;
  for (const auto& [k, v] : object->state) {
    if (k == key) return &v;
  }
  return nullptr;
}

void SetJavaState(const JavaRef& object, const std::string& key, JavaValue value) {
  for (auto& [k, v] : object->state) {
    if (k == key) {
      v = std::move(value);
      return;
    }
  }
  object->state.push_back({key, std::move(value)});
}

}  // namespace trivium

#pragma once
// JSON views of the scene for the runner and tests: an element with what its components
// hold, and a component's fields by their own names.
#include <nlohmann/json.hpp>

namespace trivium {

class Element;
class Component;

nlohmann::json DumpElement(const Element& element, bool withChildren = true);
// Every field the component reflects (editor and state), by name; views as paths.
nlohmann::json DumpFields(Component& component);

}  // namespace trivium

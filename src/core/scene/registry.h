#pragma once
// Component kinds by the names scene files use. The engine registers its UI kinds; the
// game registers its own (controllers, category buttons, ad manager, ...).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/scene/component.h"

namespace trivium {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  void Register(std::string name, Factory factory);
  template <class T>
  void Register() {
    Register(std::string(T::kTypeName), [] { return std::make_unique<T>(); });
  }
  std::unique_ptr<Component> Create(std::string_view name) const;
  bool Has(std::string_view name) const;

  // A registry that knows the engine's UI kinds.
  static ComponentRegistry WithEngineKinds();

 private:
  std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace trivium

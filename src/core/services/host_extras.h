#pragma once
// What a game adds to the services every game needs (this one: a phone's advertising SDK
// and its platform bridge, src/mobile/), each found by its type. The engine names none of
// them: one that needs the frame's attention adds a hook, which the frame loop runs once
// the frame's input is in.
#include <functional>
#include <map>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace trivium {

class HostExtras {
 public:
  template <class T>
  void Add(T& service) {
    services_[std::type_index(typeid(T))] = &service;
  }
  // Null when the host was built without one.
  template <class T>
  T* Find() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }
  void AfterFrameInput(std::function<void()> hook) { afterInput_.push_back(std::move(hook)); }
  void RunAfterFrameInput() const {
    for (const auto& hook : afterInput_) hook();
  }

 private:
  std::map<std::type_index, void*> services_;
  std::vector<std::function<void()>> afterInput_;
};

}  // namespace trivium

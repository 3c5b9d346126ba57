#pragma once
// The base of everything that lives on an element: the UI kinds of the engine and the
// game's own components. The scene calls the lifecycle hooks:
//   Awake      once, when the scene has been built (registrations happen here)
//   OnEnable   each time the element becomes active in the hierarchy
//   Start      once, before the first Update in which the element is active
//   Update     every frame while active
//   OnDisable  each time it stops being active in the hierarchy
//   OnDestroy  once, when the element or the scene goes away (its routines stop then)
#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/scene/reflect.h"

namespace trivium {

class Element;
class Scene;
struct Host;

// The argument that a scene binding passes to an operation: Answers(2), URL(https://…).
using OpArg = std::variant<std::monostate, int, float, std::string>;
enum class OpArgKind { None, Int, Float, String };

struct Operation {
  std::string name;
  OpArgKind arg = OpArgKind::None;
  std::function<void(const OpArg&)> call;
};

// Operations a component offers to buttons and to the runner.
class OperationTable {
 public:
  void Add(std::string name, std::function<void()> fn);
  void AddInt(std::string name, std::function<void(int)> fn);
  void AddFloat(std::string name, std::function<void(float)> fn);
  void AddString(std::string name, std::function<void(const std::string&)> fn);
  const std::vector<Operation>& All() const { return ops_; }
  const Operation* Find(std::string_view name) const;

 private:
  std::vector<Operation> ops_;
};

class Component {
 public:
  virtual ~Component();
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // The name scene files use for this kind ("Label", "Demo1Controller").
  virtual std::string_view TypeName() const = 0;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  virtual void Reflect(FieldVisitor&) {}
  virtual void Operations(OperationTable&) {}

  Element& GetElement() const { return *element_; }
  Scene& GetScene() const;
  Host& GetHost() const;
  bool ActiveInHierarchy() const;
  bool Destroyed() const { return !alive_ || !*alive_; }
  bool Started() const { return started_; }
  // A token that expires when the component is destroyed; ComponentRef holds it.
  std::weak_ptr<bool> AliveToken() const { return alive_; }

 private:
  friend class Element;
  friend class Scene;
  Element* element_ = nullptr;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool started_ = false;
  bool awoken_ = false;
  bool enabled_ = false;  // OnEnable ran and OnDisable has not yet: active in the hierarchy
};

// The name a kind has in scene files, as a template argument: ComponentKind<"Label">.
template <std::size_t N>
struct KindName {
  constexpr KindName(const char (&text)[N]) { std::copy_n(text, N, chars); }
  constexpr std::string_view View() const { return {chars, N - 1}; }
  char chars[N];
};

// The base of a component kind: its name is written once, and `kTypeName` (what the registry
// files it under) and `TypeName()` both give it. A kind that extends a shared base of
// components names that base second: ComponentKind<"ResultCard", PlayEffect>.
template <KindName Name, class Base = Component>
class ComponentKind : public Base {
 public:
  static constexpr std::string_view kTypeName = Name.View();
  std::string_view TypeName() const final { return kTypeName; }
};

// A reference to a component that reads as null once the component is destroyed.
template <class T>
class ComponentRef {
 public:
  ComponentRef() = default;
  ComponentRef(T* component) : ptr_(component), token_(component ? component->AliveToken() : std::weak_ptr<bool>{}) {}
  T* Get() const {
    auto t = token_.lock();
    return (t && *t) ? ptr_ : nullptr;
  }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<bool> token_;
};

}  // namespace trivium

#pragma once
// The scene: the element tree, the lifecycle of its components, lookups, hit testing and
// the operations that buttons call by name.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/scene/element.h"
#include "core/scene/ui.h"
#include "core/services/input.h"

namespace trivium {

struct Host;

// A keyboard shortcut of the scene: the key presses the button that a target names
// ("@Answers(0)"), through the same hit test as a finger.
struct KeyBinding {
  Key key;
  std::string target;
};

// How far (logical pixels) a held pointer may move and still click what it went down on.
inline constexpr float kDragDistance = 24;

class Scene {
 public:
  explicit Scene(Host& host);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Host& GetHost() const { return *host_; }
  Element& Root() { return *root_; }
  const Element& Root() const { return *root_; }
  std::string name;  // the scene file's name, for messages

  // Awakes every component (in scene order); OnEnable for active ones. Call once, after building.
  void Begin();
  bool Begun() const { return begun_; }

  // Frame phases.
  void RunStarts();  // Start of components that became active and have not started
  void Update();     // Update of active components, scene order
  void DispatchInput(const FrameInput& input);
  void FlushDestroyed();

  // Destroys an element with its subtree at the end of the frame (OnDisable/OnDestroy now).
  void Destroy(Element& element);
  // Destroys everything (scene end); OnDestroy on every component.
  void DestroyAll();

  // A path from the root ("/MenuCanvas/Homepage"), or an element name unique in the scene.
  Element* Find(std::string_view target) const;
  std::vector<Element*> FindAllNamed(std::string_view name) const;

  // Components of a kind on shown elements, in scene order (depth-first, children in order).
  template <class T>
  std::vector<T*> FindShown() const {
    std::vector<T*> out;
    Walk([&](Element& e) {
      if (!e.ActiveInHierarchy()) return;
      for (const auto& c : e.Components()) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
      }
    });
    return out;
  }
  // The first component of a kind anywhere in the scene, shown or not.
  template <class T>
  T* FindAny() const {
    T* found = nullptr;
    Walk([&](Element& e) {
      if (found) return;
      if (auto* t = e.Get<T>()) found = t;
    });
    return found;
  }
  void Walk(const std::function<void(Element&)>& fn) const;

  // Hit test: the button that a press at (x, y) reaches, or null. Topmost first; only
  // shown, on-screen elements; nothing under a fade group that takes no input or that
  // lets touches through; nothing at zero scale.
  Button* HitTest(float x, float y) const;
  TextInput* HitTestInput(float x, float y) const;

  // Calls a binding as a button would: the named operation on the named component kind,
  // or on the first component (scene order) that offers it. False when none does.
  bool Invoke(const ButtonBinding& binding);
  const Operation* FindOperation(const ButtonBinding& binding, Component** owner = nullptr) const;

  // The one shown, on-screen button whose bindings call `op` (with `arg` when given).
  // Errors name the target in `error`.
  Button* FindOperationButton(std::string_view op, const std::optional<OpArg>& arg, std::string* error) const;

  std::vector<KeyBinding> keyBindings;
  Color clearColor{0.118f, 0.106f, 0.294f, 1};  // deep indigo

  // The text field that has the keyboard, if any.
  TextInput* FocusedInput() const { return focused_; }
  void SetFocus(TextInput* input);

  // The button that Tab or the arrow keys have reached, while a finger could still press it
  // there; Enter presses it. Null when there is none (a press of the pointer drops it).
  Button* KeyFocus() const;

 private:
  friend class Element;
  void OnComponentAdded(Component& c);
  void OnElementDestroyed(Element& e);
  // Brings every component of the subtree in line with its element's active-in-hierarchy
  // state, firing OnEnable/OnDisable only where that state changed.
  void SyncActivation(Element& e);
  void Enable(Component& c);
  void Disable(Component& c);
  bool Doomed(const Element& e) const;  // e or an ancestor waits for FlushDestroyed
  const OperationTable& TableOf(const Component& c) const;
  // Presses a key's target as a finger at its centre would; true when a button took it.
  bool PressKeyTarget(const std::string& target);
  bool Reachable(const Button& button) const;
  // Tab goes through the reachable buttons in scene order, an arrow to the nearest one that
  // way; false for a key that moves no focus.
  bool MoveKeyFocus(Key key);

  Host* host_;
  std::unique_ptr<Element> root_;
  bool begun_ = false;
  std::vector<Component*> pendingStart_;
  std::vector<Element*> toDestroy_;
  TextInput* focused_ = nullptr;
  Button* pressedButton_ = nullptr;
  float pressX_ = 0, pressY_ = 0;  // where the pointer went down on pressedButton_
  Button* keyFocus_ = nullptr;
  // Operations() of each component, asked once: FindOperation hands out pointers into it.
  mutable std::map<const Component*, OperationTable> operationTables_;
};

}  // namespace trivium

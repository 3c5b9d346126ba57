#include "core/scene/scene.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "core/log.h"
#include "core/routine.h"
#include "core/scene/binding_text.h"
#include "core/services/host.h"
#include "core/tween.h"

// Every hook a component gets may change the scene under the loop that called it (show a
// panel, destroy an element, add a component), so loops here go by index, each component
// keeps its own enabled flag, and destroyed elements stay in memory, out of every lookup,
// until the frame ends.

namespace trivium {
namespace {

// Every element of a subtree, parents before children, doomed or not.
void Collect(Element& e, std::vector<Element*>& out) {
  out.push_back(&e);
  for (std::size_t i = 0; i < e.Children().size(); ++i) Collect(*e.Children()[i], out);
}

bool IsRaycastTarget(const Element& e) {
  for (const auto& c : e.Components()) {
    if (c->Destroyed()) continue;
    if (auto* p = dynamic_cast<const Picture*>(c.get()); p && p->raycastTarget) return true;
    if (auto* l = dynamic_cast<const Label*>(c.get()); l && l->raycastTarget) return true;
    if (dynamic_cast<const TextInput*>(c.get())) return true;
  }
  return false;
}

bool LetsTouchesThrough(const Element& e) {
  for (const auto& c : e.Components()) {
    if (auto* g = dynamic_cast<const FadeGroup*>(c.get()); g && !g->blocksRaycasts) return true;
  }
  return false;
}

// Scene order is back to front, so the last target under the point is the topmost one.
void FindTopTarget(const Element& e, float x, float y, const Element*& top) {
  if (!e.ActiveSelf() || e.Offscreen() || LetsTouchesThrough(e)) return;
  const Vec2 scale = e.WorldScale();
  if (scale.x == 0 || scale.y == 0) return;
  if (IsRaycastTarget(e) && e.WorldRect().Contains(x, y)) top = &e;
  for (const auto& child : e.Children()) FindTopTarget(*child, x, y, top);
}

bool FadeGroupsAllowInput(const Element& e) {
  for (const Element* p = &e; p; p = p->Parent()) {
    for (const auto& c : p->Components()) {
      if (auto* g = dynamic_cast<const FadeGroup*>(c.get()); g && !g->interactable) return false;
    }
  }
  return true;
}

bool SameArg(const OpArg& a, const OpArg& b) {
  auto number = [](const OpArg& v, double& out) {
    if (auto* i = std::get_if<int>(&v)) return out = *i, true;
    if (auto* f = std::get_if<float>(&v)) return out = *f, true;
    return false;
  };
  double x = 0, y = 0;
  if (number(a, x) && number(b, y)) return x == y;
  return a == b;
}

}  // namespace

Scene::Scene(Host& host) : host_(&host), root_(std::make_unique<Element>(*this, "", nullptr)) {}

Scene::~Scene() { DestroyAll(); }

void Scene::Begin() {
  if (begun_) return;
  begun_ = true;
  std::vector<Component*> all;
  Walk([&](Element& e) {
    for (const auto& c : e.Components()) all.push_back(c.get());
  });
  // Every Awake before any OnEnable, so registrations are in place when others look.
  for (Component* c : all) {
    if (c->awoken_ || c->Destroyed()) continue;
    c->awoken_ = true;
    c->Awake();
  }
  SyncActivation(*root_);
}

void Scene::Enable(Component& c) {
  if (c.enabled_ || !c.awoken_ || c.Destroyed()) return;
  c.enabled_ = true;
  c.OnEnable();
  if (!c.started_ && std::find(pendingStart_.begin(), pendingStart_.end(), &c) == pendingStart_.end()) {
    pendingStart_.push_back(&c);
  }
}

void Scene::Disable(Component& c) {
  if (!c.enabled_) return;
  c.enabled_ = false;
  // A field that goes away ends its editing, so what was typed is not lost.
  if (focused_ == &c) SetFocus(nullptr);
  c.OnDisable();
}

void Scene::SyncActivation(Element& e) {
  if (!begun_) return;
  const bool active = e.ActiveInHierarchy() && !Doomed(e);
  // Indexes, not iterators: a hook may add components or children as it runs.
  for (std::size_t i = 0; i < e.components_.size(); ++i) {
    Component& c = *e.components_[i];
    // A hook earlier in the pass may have changed the state again; follow the latest.
    const bool want = active && e.ActiveInHierarchy();
    if (want) Enable(c);
    else Disable(c);
  }
  for (std::size_t i = 0; i < e.children_.size(); ++i) {
    Element& child = *e.children_[i];
    // An inactive child was inactive before and stays so: its components are already off.
    if (child.activeSelf_) SyncActivation(child);
  }
}

void Scene::OnComponentAdded(Component& c) {
  if (!begun_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    c.Awake();
  }
  if (c.GetElement().ActiveInHierarchy() && !Doomed(c.GetElement())) Enable(c);
}

void Scene::RunStarts() {
  while (!pendingStart_.empty()) {
    std::unordered_set<Component*> batch(pendingStart_.begin(), pendingStart_.end());
    pendingStart_.clear();
    std::vector<Component*> ordered;
    Walk([&](Element& e) {
      for (const auto& c : e.Components()) {
        if (batch.count(c.get())) ordered.push_back(c.get());
      }
    });
    for (Component* c : ordered) {
      // One that went inactive since is queued again when it comes back.
      if (c->started_ || c->Destroyed() || !c->enabled_) continue;
      c->started_ = true;
      c->Start();
    }
  }
}

void Scene::Update() {
  std::function<void(Element&)> visit = [&](Element& e) {
    if (!e.activeSelf_) return;
    for (std::size_t i = 0; i < e.components_.size(); ++i) {
      Component& c = *e.components_[i];
      if (c.started_ && c.enabled_ && !c.Destroyed()) c.Update();
    }
    for (std::size_t i = 0; i < e.children_.size(); ++i) visit(*e.children_[i]);
  };
  visit(*root_);
}

void Scene::DispatchInput(const FrameInput& input) {
  for (const PointerEvent& event : input.pointer) {
    if (event.type == PointerEvent::Type::Down) {
      // A press anywhere but on the field that has the keyboard ends its editing.
      SetFocus(HitTestInput(event.x, event.y));
      keyFocus_ = nullptr;  // back on the pointer: no focus ring where the finger is not
      if (pressedButton_) pressedButton_->pressed = false;
      pressedButton_ = HitTest(event.x, event.y);
      pressX_ = event.x;
      pressY_ = event.y;
      if (pressedButton_) pressedButton_->pressed = true;
    } else if (event.type == PointerEvent::Type::Move) {
      // A press that drags away is a scroll or a change of mind, not a click.
      if (pressedButton_ && std::hypot(event.x - pressX_, event.y - pressY_) > kDragDistance) {
        pressedButton_->pressed = false;
        pressedButton_ = nullptr;
      }
    } else {
      Button* released = HitTest(event.x, event.y);
      Button* pressed = pressedButton_;
      pressedButton_ = nullptr;
      if (!pressed) continue;
      pressed->pressed = false;
      if (released == pressed) pressed->Click();
    }
  }

  if (focused_ && !input.text.empty()) focused_->Type(input.text);

  std::vector<Key> consumed;
  for (Key key : input.keysDown) {
    if (focused_) {
      // The field that has the keyboard takes the keys; no shortcut fires while typing.
      if (key == Key::Backspace) focused_->Backspace();
      else if (key == Key::Left || key == Key::Right) focused_->MoveCaret(key == Key::Left ? -1 : 1);
      else if (key == Key::Enter || key == Key::Back || key == Key::Tab) focused_->EndEdit();
      continue;
    }
    // Enter presses what the keyboard has reached, through the same hit test as a finger.
    if (key == Key::Enter && KeyFocus()) {
      keyFocus_->Click();
      consumed.push_back(key);
      continue;
    }
    // A key that means one thing on each screen presses the first of its targets on screen,
    // and that one only: what the press opens must not take the same press.
    std::vector<KeyBinding> bindings = keyBindings;  // a press may change the scene's keys
    bool answered = false;
    for (const KeyBinding& binding : bindings) {
      if (binding.key == key && PressKeyTarget(binding.target)) {
        answered = true;
        break;
      }
    }
    // A key the scene gives a meaning of its own (Tab spins the roulette) moves no focus.
    const bool bound =
        std::any_of(bindings.begin(), bindings.end(), [key](const KeyBinding& b) { return b.key == key; });
    if (!answered && !bound) answered = MoveKeyFocus(key);
    if (answered) consumed.push_back(key);
  }
  for (Key key : consumed) host_->input.Consume(key);
}

bool Scene::Reachable(const Button& button) const {
  if (button.Destroyed() || !button.GetElement().ActiveInHierarchy()) return false;
  const ScreenRect r = button.GetElement().WorldRect();
  return HitTest(r.x + r.w / 2, r.y + r.h / 2) == &button;
}

Button* Scene::KeyFocus() const { return keyFocus_ && Reachable(*keyFocus_) ? keyFocus_ : nullptr; }

bool Scene::MoveKeyFocus(Key key) {
  if (key != Key::Tab && key != Key::Up && key != Key::Down && key != Key::Left && key != Key::Right) return false;
  std::vector<Button*> reachable;
  Walk([&](Element& e) {
    for (const auto& c : e.Components()) {
      if (auto* b = dynamic_cast<Button*>(c.get()); b && Reachable(*b)) reachable.push_back(b);
    }
  });
  if (reachable.empty()) return false;
  Button* from = KeyFocus();
  if (!from) {
    keyFocus_ = key == Key::Up || key == Key::Left ? reachable.back() : reachable.front();
    return true;
  }
  if (key == Key::Tab) {
    auto it = std::find(reachable.begin(), reachable.end(), from);
    keyFocus_ = (it == reachable.end() || ++it == reachable.end()) ? reachable.front() : *it;
    return true;
  }
  auto centre = [](const Button& b) {
    const ScreenRect r = b.GetElement().WorldRect();
    return Vec2{r.x + r.w / 2, r.y + r.h / 2};
  };
  const Vec2 at = centre(*from);
  Button* best = nullptr;
  float bestScore = 0;
  for (Button* b : reachable) {
    const Vec2 c = centre(*b);
    const float dx = c.x - at.x, dy = c.y - at.y;
    const float along = key == Key::Down ? dy : key == Key::Up ? -dy : key == Key::Right ? dx : -dx;
    const float across = key == Key::Down || key == Key::Up ? dx : dy;
    // Only what lies that way, not a button far off to the side.
    if (along <= 1 || std::abs(across) > 2 * along) continue;
    // Straight on before a neighbour off to the side.
    const float score = along + 2 * std::abs(across);
    if (!best || score < bestScore) {
      best = b;
      bestScore = score;
    }
  }
  if (best) keyFocus_ = best;  // at the edge the focus stays where it is
  return true;
}

bool Scene::PressKeyTarget(const std::string& target) {
  Button* button = nullptr;
  if (!target.empty() && target[0] == '@') {
    auto parsed = ParseBindingText(std::string_view(target).substr(1));
    if (!parsed) {
      host_->log.Warning("key target " + target + ": " + parsed.ErrorText());
      return false;
    }
    std::optional<OpArg> arg;
    if (parsed->arg) {
      const Operation* op = FindOperation(ButtonBinding{parsed->kind, parsed->operation, {}});
      if (!op) return false;
      auto converted = ConvertOpArg(*op, parsed->arg);
      if (!converted) {
        host_->log.Warning("key target " + target + ": " + converted.ErrorText());
        return false;
      }
      arg = std::move(*converted);
    }
    std::string op = parsed->kind.empty() ? parsed->operation : parsed->kind + "." + parsed->operation;
    std::string error;
    button = FindOperationButton(op, arg, &error);
  } else if (Element* e = Find(target)) {
    button = e->Get<Button>();
  }
  if (!button) return false;  // nothing on screen answers this key right now
  // Only what a finger could press: the button must be what a touch at its centre reaches.
  if (!Reachable(*button)) return false;
  button->Click();
  return true;
}

void Scene::Destroy(Element& element) {
  if (&element == root_.get()) {
    std::vector<Element*> children;
    for (const auto& child : root_->children_) children.push_back(child.get());
    for (Element* child : children) Destroy(*child);
    return;
  }
  if (Doomed(element)) return;
  auto isInside = [&](const Element* e) {
    for (; e; e = e->parent_) {
      if (e == &element) return true;
    }
    return false;
  };
  // A descendant already waiting goes with this one.
  std::erase_if(toDestroy_, isInside);

  std::vector<Element*> elements;
  Collect(element, elements);
  std::vector<Component*> components;
  for (Element* e : elements) {
    for (const auto& c : e->components_) components.push_back(c.get());
  }
  // Out of the tree's life first, so no hook below can switch any of it on again.
  element.activeSelf_ = false;
  toDestroy_.push_back(&element);
  for (Component* c : components) Disable(*c);
  for (Component* c : components) {
    if (c->awoken_ && !c->Destroyed()) c->OnDestroy();
  }
  for (Component* c : components) {
    if (c->alive_) *c->alive_ = false;
    host_->scheduler.StopAllOwnedBy(c);
    std::erase(pendingStart_, c);
    if (focused_ == c) focused_ = nullptr;
    if (pressedButton_ == c) pressedButton_ = nullptr;
    if (keyFocus_ == c) keyFocus_ = nullptr;
  }
  for (Element* e : elements) OnElementDestroyed(*e);
}

void Scene::OnElementDestroyed(Element& e) { host_->tweens.KillAll(e); }

void Scene::FlushDestroyed() {
  if (toDestroy_.empty()) return;
  std::vector<Element*> doomed = std::move(toDestroy_);
  toDestroy_.clear();
  for (Element* e : doomed) {
    std::vector<Element*> elements;
    Collect(*e, elements);
    for (Element* x : elements) {
      for (const auto& c : x->components_) operationTables_.erase(c.get());
    }
    auto& siblings = e->parent_->children_;
    std::erase_if(siblings, [e](const std::unique_ptr<Element>& child) { return child.get() == e; });
  }
}

void Scene::DestroyAll() {
  std::vector<Element*> elements;
  Collect(*root_, elements);
  std::vector<Component*> components;
  for (Element* e : elements) {
    for (const auto& c : e->components_) components.push_back(c.get());
  }
  // The scene is ending: a field being edited hands nothing on to a scene going away.
  if (focused_) focused_->focused = false;
  focused_ = nullptr;
  for (Component* c : components) Disable(*c);
  begun_ = false;  // nothing added from here on awakes
  for (Component* c : components) {
    if (c->awoken_ && !c->Destroyed()) c->OnDestroy();
  }
  for (Component* c : components) {
    if (c->alive_) *c->alive_ = false;
    host_->scheduler.StopAllOwnedBy(c);
  }
  for (Element* e : elements) OnElementDestroyed(*e);
  pendingStart_.clear();
  toDestroy_.clear();
  focused_ = nullptr;
  pressedButton_ = nullptr;
  operationTables_.clear();
  root_->children_.clear();
  root_->components_.clear();
}

bool Scene::Doomed(const Element& e) const {
  if (toDestroy_.empty()) return false;
  for (const Element* p = &e; p; p = p->parent_) {
    if (std::find(toDestroy_.begin(), toDestroy_.end(), p) != toDestroy_.end()) return true;
  }
  return false;
}

Element* Scene::Find(std::string_view target) const {
  if (target.empty()) return nullptr;
  Element* current = nullptr;
  std::string_view rest = target;
  if (target[0] == '/') {
    current = root_.get();
    rest.remove_prefix(1);
  } else {
    const std::size_t slash = rest.find('/');
    auto named = FindAllNamed(rest.substr(0, slash));
    if (named.size() != 1) return nullptr;
    current = named[0];
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
  }
  while (!rest.empty() && current) {
    const std::size_t slash = rest.find('/');
    std::string_view part = rest.substr(0, slash);
    if (part.empty()) return nullptr;
    current = current->FindChild(part);
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
  }
  return current;
}

std::vector<Element*> Scene::FindAllNamed(std::string_view wanted) const {
  std::vector<Element*> out;
  Walk([&](Element& e) {
    if (&e != root_.get() && e.Name() == wanted) out.push_back(&e);
  });
  return out;
}

void Scene::Walk(const std::function<void(Element&)>& fn) const {
  std::function<void(Element&)> visit = [&](Element& e) {
    if (!toDestroy_.empty() && std::find(toDestroy_.begin(), toDestroy_.end(), &e) != toDestroy_.end()) return;
    fn(e);
    for (std::size_t i = 0; i < e.children_.size(); ++i) visit(*e.children_[i]);
  };
  visit(*root_);
}

Button* Scene::HitTest(float x, float y) const {
  const Element* top = nullptr;
  FindTopTarget(*root_, x, y, top);
  if (!top) return nullptr;
  Button* button = top->GetInParent<Button>();
  if (!button || button->Destroyed() || !button->interactable) return nullptr;
  if (!FadeGroupsAllowInput(button->GetElement())) return nullptr;
  return button;
}

TextInput* Scene::HitTestInput(float x, float y) const {
  const Element* top = nullptr;
  FindTopTarget(*root_, x, y, top);
  if (!top) return nullptr;
  TextInput* input = top->GetInParent<TextInput>();
  if (!input || input->Destroyed() || !FadeGroupsAllowInput(input->GetElement())) return nullptr;
  return input;
}

const OperationTable& Scene::TableOf(const Component& c) const {
  auto it = operationTables_.find(&c);
  if (it != operationTables_.end()) return it->second;
  OperationTable table;
  const_cast<Component&>(c).Operations(table);
  return operationTables_.emplace(&c, std::move(table)).first->second;
}

const Operation* Scene::FindOperation(const ButtonBinding& binding, Component** owner) const {
  const Operation* found = nullptr;
  Walk([&](Element& e) {
    if (found) return;
    for (const auto& c : e.Components()) {
      if (c->Destroyed()) continue;
      if (!binding.component.empty() && c->TypeName() != binding.component) continue;
      if (const Operation* op = TableOf(*c).Find(binding.operation)) {
        found = op;
        if (owner) *owner = c.get();
        return;
      }
    }
  });
  return found;
}

bool Scene::Invoke(const ButtonBinding& binding) {
  const Operation* op = FindOperation(binding);
  if (!op) {
    host_->log.Error("no component in the scene offers " + binding.Describe());
    return false;
  }
  OpArg arg = binding.arg;
  bool fits = false;
  switch (op->arg) {
    case OpArgKind::None: fits = std::holds_alternative<std::monostate>(arg); break;
    case OpArgKind::Int: fits = std::holds_alternative<int>(arg); break;
    case OpArgKind::Float:
      if (auto* i = std::get_if<int>(&arg)) arg = static_cast<float>(*i);
      fits = std::holds_alternative<float>(arg);
      break;
    case OpArgKind::String: fits = std::holds_alternative<std::string>(arg); break;
  }
  if (!fits) {
    host_->log.Error(binding.Describe() + ": the argument does not fit the operation " + op->name);
    return false;
  }
  // The call may destroy its own component; keep the function alive while it runs.
  auto call = op->call;
  call(arg);
  return true;
}

Button* Scene::FindOperationButton(std::string_view op, const std::optional<OpArg>& arg, std::string* error) const {
  std::string kind;
  std::string operation(op);
  if (auto dot = operation.find('.'); dot != std::string::npos) {
    kind = operation.substr(0, dot);
    operation = operation.substr(dot + 1);
  }
  std::vector<Button*> found;
  Walk([&](Element& e) {
    if (!e.ActiveInHierarchy() || e.OnOffscreenCanvas()) return;
    for (const auto& c : e.Components()) {
      auto* button = dynamic_cast<Button*>(c.get());
      if (!button || button->Destroyed()) continue;
      for (const auto& b : button->onClick) {
        if (b.operation != operation || (!kind.empty() && b.component != kind)) continue;
        if (arg && !SameArg(b.arg, *arg)) continue;
        found.push_back(button);
        break;
      }
    }
  });
  if (found.size() == 1) return found[0];
  if (error) {
    const std::string what = ButtonBinding{kind, operation, arg ? *arg : OpArg{}}.Describe();
    if (found.empty()) *error = "no button on screen calls " + what;
    else *error = std::to_string(found.size()) + " buttons on screen call " + what;
  }
  return nullptr;
}

void Scene::SetFocus(TextInput* input) {
  if (focused_ == input) return;
  TextInput* previous = focused_;
  focused_ = input;
  if (previous) {
    previous->focused = false;
    previous->selected = false;
    previous->EndEdit();  // not focused any more, so this fires its bindings
  }
  if (input && focused_ == input) {
    input->focused = true;
    input->caretBack = 0;                                            // a field taken anew is typed into at its end,
    input->selected = input->selectOnFocus && !input->text.empty();  // or, asked so, all of it selected
  }
}

}  // namespace trivium

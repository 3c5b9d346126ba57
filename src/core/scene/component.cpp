/*
 * Stores each operation under its name with a callback that unpacks the argument variant, so
 * operations taking nothing, an int, a float or a string can all be called through one signature.
 * Components tie their liveness to a shared flag and reach the scene and host through the element
 * that owns them.
 */
#include "core/scene/component.h"

#include "core/scene/element.h"
#include "core/scene/scene.h"

namespace trivium {

void OperationTable::Add(std::string name, std::function<void()> fn) {
  ops_.push_back({std::move(name), OpArgKind::None, [fn = std::move(fn)](const OpArg&) { fn(); }});
}

void OperationTable::AddInt(std::string name, std::function<void(int)> fn) {
  ops_.push_back({std::move(name), OpArgKind::Int, [fn = std::move(fn)](const OpArg& arg) {
                    if (const int* i = std::get_if<int>(&arg)) fn(*i);
                  }});
}

// An int argument is accepted as well, so 2 reaches fn as 2.0f; an argument of another type makes
// the call do nothing.
void OperationTable::AddFloat(std::string name, std::function<void(float)> fn) {
  ops_.push_back({std::move(name), OpArgKind::Float, [fn = std::move(fn)](const OpArg& arg) {
                    if (const float* f = std::get_if<float>(&arg)) fn(*f);
                    else if (const int* i = std::get_if<int>(&arg)) fn(static_cast<float>(*i));
                  }});
}

void OperationTable::AddString(std::string name, std::function<void(const std::string&)> fn) {
  ops_.push_back({std::move(name), OpArgKind::String, [fn = std::move(fn)](const OpArg& arg) {
                    if (const std::string* s = std::get_if<std::string>(&arg)) fn(*s);
                  }});
}

// The first match wins. The pointer aims into ops_, so a later Add may invalidate it.
const Operation* OperationTable::Find(std::string_view name) const {
  for (const auto& op : ops_) {
    if (op.name == name) return &op;
  }
  return nullptr;
}

Component::~Component() {
  // The flag is cleared before its shared pointer goes, so a ComponentRef holding a locked token
  // also reads null.
  if (alive_) *alive_ = false;
}

Scene& Component::GetScene() const { return element_->GetScene(); }

Host& Component::GetHost() const { return GetScene().GetHost(); }

bool Component::ActiveInHierarchy() const { return element_ && !Destroyed() && element_->ActiveInHierarchy(); }

}  // namespace trivium

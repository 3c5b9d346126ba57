#pragma once
// A bridge to Android framework classes, by class and member name with argument lists,
// as a JNI helper offers it. On the desktop a stand-in plays the part of the framework.
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "core/result.h"

namespace trivium {

struct JavaObject;
using JavaRef = std::shared_ptr<JavaObject>;
using JavaValue = std::variant<std::monostate, bool, int, std::string, JavaRef>;

// An object of a named class; the bridge implementation decides what it holds.
struct JavaObject {
  std::string className;
  std::vector<std::pair<std::string, JavaValue>> state;  // implementation's own bookkeeping
};

// What an object keeps under a key (an intent's "action", an extra's name), or null; a null
// object keeps nothing.
const JavaValue* JavaState(const JavaRef& object, const std::string& key);
// Keeps `value` under `key` on the object, in place of what it kept there.
void SetJavaState(const JavaRef& object, const std::string& key, JavaValue value);

class AndroidBridge {
 public:
  virtual ~AndroidBridge() = default;
  virtual Result<JavaRef> FindClass(const std::string& qualifiedName) = 0;
  virtual Result<JavaRef> NewObject(const std::string& className, const std::vector<JavaValue>& args) = 0;
  virtual Result<std::string> GetStaticString(const JavaRef& cls, const std::string& field) = 0;
  virtual Result<JavaRef> GetStaticObject(const JavaRef& cls, const std::string& field) = 0;
  // Calls an instance method; an object result, if any, is ignored.
  virtual Result<void> Call(const JavaRef& object, const std::string& method, const std::vector<JavaValue>& args) = 0;
  virtual Result<JavaRef> CallStatic(const JavaRef& cls, const std::string& method,
                                     const std::vector<JavaValue>& args) = 0;
  // The running activity, as the engine's player class holds it.
  virtual Result<JavaRef> CurrentActivity() = 0;
};

}  // namespace trivium

namespace trivium {

// For hosts without Android: every call fails, so a share ends with its error logged.
class UnavailableBridge final : public AndroidBridge {
 public:
  Result<JavaRef> FindClass(const std::string&) override { return Fail(); }
  Result<JavaRef> NewObject(const std::string&, const std::vector<JavaValue>&) override { return Fail(); }
  Result<std::string> GetStaticString(const JavaRef&, const std::string&) override { return MakeError(kMessage); }
  Result<JavaRef> GetStaticObject(const JavaRef&, const std::string&) override { return Fail(); }
  Result<void> Call(const JavaRef&, const std::string&, const std::vector<JavaValue>&) override {
    return MakeError(kMessage);
  }
  Result<JavaRef> CallStatic(const JavaRef&, const std::string&, const std::vector<JavaValue>&) override {
    return Fail();
  }
  Result<JavaRef> CurrentActivity() override { return Fail(); }

 private:
  static constexpr const char* kMessage = "no Android bridge on this host";
  static Result<JavaRef> Fail() { return MakeError(kMessage); }
};

}  // namespace trivium

#pragma once
// An Android bridge for tests: it answers like the framework would for the classes a share
// uses (Intent, Uri, the activity), refuses everything else as the framework would (a
// misspelt class, field or method fails), records every call with its arguments in order,
// and can be told to fail at a given call.
#include <string>
#include <vector>

#include "mobile/android_bridge.h"

namespace trivium::sim {

// One call as the bridge saw it, with the very objects involved, so a test can tell that
// the intent given the extras is the one the chooser wraps.
struct BridgeCall {
  std::string text;  // as in RecordingBridge::calls
  JavaRef target;    // the class or object called on; null for FindClass, NewObject, CurrentActivity
  std::vector<JavaValue> args;
  JavaRef result;  // the object handed back, if any
  bool failed = false;
};

class RecordingBridge final : public AndroidBridge {
 public:
  Result<JavaRef> FindClass(const std::string& qualifiedName) override;
  Result<JavaRef> NewObject(const std::string& className, const std::vector<JavaValue>& args) override;
  Result<std::string> GetStaticString(const JavaRef& cls, const std::string& field) override;
  Result<JavaRef> GetStaticObject(const JavaRef& cls, const std::string& field) override;
  Result<void> Call(const JavaRef& object, const std::string& method, const std::vector<JavaValue>& args) override;
  Result<JavaRef> CallStatic(const JavaRef& cls, const std::string& method,
                             const std::vector<JavaValue>& args) override;
  Result<JavaRef> CurrentActivity() override;

  // "FindClass android.content.Intent", "Call android.content.Intent.setAction(android.intent.action.SEND)", ...
  std::vector<std::string> calls;
  std::vector<BridgeCall> records;
  int failAtCall = 0;  // 1-based; 0 never fails

 private:
  // Records the call; true when the test wants this one to fail.
  bool Begin(std::string text, const JavaRef& target, const std::vector<JavaValue>& args);
  template <class T>
  Result<T> Finish(Result<T> result);
};

// The text of a value as the recording shows it: strings as they are, a URI with its text,
// a chooser with its title, other objects and classes by class name.
std::string DescribeJavaValue(const JavaValue& value);

}  // namespace trivium::sim

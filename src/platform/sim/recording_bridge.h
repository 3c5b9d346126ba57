#pragma once
// An Android bridge for tests: it answers like the framework would for the classes the
// game uses, records every call with its arguments in order, and can be told to fail at
// a given call.
#include <string>
#include <vector>

#include "platform/android_bridge.h"

namespace trivium::sim {

class RecordingBridge final : public AndroidBridge {
 public:
  Result<JavaRef> FindClass(const std::string& qualifiedName) override;
  Result<JavaRef> NewObject(const std::string& className, const std::vector<JavaValue>& args) override;
  Result<std::string> GetStaticString(const JavaRef& cls, const std::string& field) override;
  Result<JavaRef> GetStaticObject(const JavaRef& cls, const std::string& field) override;
  Result<void> Call(const JavaRef& object, const std::string& method, const std::vector<JavaValue>& args) override;
  Result<JavaRef> CallStatic(const JavaRef& cls, const std::string& method, const std::vector<JavaValue>& args) override;
  Result<JavaRef> CurrentActivity() override;

  // "FindClass android.content.Intent", "Call android.content.Intent.setAction(android.intent.action.SEND)", ...
  std::vector<std::string> calls;
  int failAtCall = 0;  // 1-based; 0 never fails

 private:
  bool ShouldFail(std::string description);
};

// The text of a value as the recording shows it: strings as they are, objects by class.
std::string DescribeJavaValue(const JavaValue& value);

}  // namespace trivium::sim

/*
 * Plays the Android side of the bridge without running any Java: a call is written down as one
 * line of text, then answered with a made-up object, a string or plain success. Each bridge method
 * first hands its line to ShouldFail, which records it and decides whether this call fails, so
 * failed calls are in the list too. Objects are a class name and sometimes a "text" entry, which
 * DescribeJavaValue shows in later lines.
 */
#include "platform/sim/recording_bridge.h"

namespace trivium::sim {
namespace {

std::string DescribeArgs(const std::vector<JavaValue>& args) {
  std::string out = "(";
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i) out += ", ";
    out += DescribeJavaValue(args[i]);
  }
  return out + ")";
}

JavaRef MakeObject(std::string className) {
  auto object = std::make_shared<JavaObject>();
  object->className = std::move(className);
  return object;
}

}  // namespace

// A Uri that CallStatic made from "a.png" reads android.net.Uri[a.png]; an object without a "text"
// entry is its class name alone. The final std::get throws for anything but a JavaRef, so a new
// kind of value needs its own branch above it.
std::string DescribeJavaValue(const JavaValue& value) {
  if (std::holds_alternative<std::monostate>(value)) return "null";
  if (auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
  if (auto* i = std::get_if<int>(&value)) return std::to_string(*i);
  if (auto* s = std::get_if<std::string>(&value)) return *s;
  const auto& ref = std::get<JavaRef>(value);
  if (!ref) return "null";
  for (const auto& [key, v] : ref->state) {
    if (key == "text") return ref->className + "[" + DescribeJavaValue(v) + "]";
  }
  return ref->className;
}

// Call it exactly once per bridge call, or the numbering shifts. The line is added before the
// comparison, which makes the count 1-based: with failAtCall 2 the second call fails and the third
// succeeds again.
bool RecordingBridge::ShouldFail(std::string description) {
  calls.push_back(std::move(description));
  return failAtCall > 0 && static_cast<int>(calls.size()) == failAtCall;
}

Result<JavaRef> RecordingBridge::FindClass(const std::string& qualifiedName) {
  if (ShouldFail("FindClass " + qualifiedName)) return MakeError("java.lang.ClassNotFoundException: " + qualifiedName);
  return MakeObject(qualifiedName);
}

Result<JavaRef> RecordingBridge::NewObject(const std::string& className, const std::vector<JavaValue>& args) {
  if (ShouldFail("NewObject " + className + DescribeArgs(args))) return MakeError("cannot create " + className);
  return MakeObject(className);
}

Result<std::string> RecordingBridge::GetStaticString(const JavaRef& cls, const std::string& field) {
  const std::string className = cls ? cls->className : "null";
  if (ShouldFail("GetStaticString " + className + "." + field)) return MakeError("no static field " + field);
  if (className == "android.content.Intent") {
    if (field == "ACTION_SEND") return std::string("android.intent.action.SEND");
    if (field == "EXTRA_STREAM") return std::string("android.intent.extra.STREAM");
    if (field == "EXTRA_TEXT") return std::string("android.intent.extra.TEXT");
  }
  // Other fields answer with their own qualified name, so they remain recognisable in recorded
  // arguments.
  return className + "." + field;
}

Result<JavaRef> RecordingBridge::GetStaticObject(const JavaRef& cls, const std::string& field) {
  const std::string className = cls ? cls->className : "null";
  if (ShouldFail("GetStaticObject " + className + "." + field)) return MakeError("no static field " + field);
  return MakeObject(className + "." + field);
}

// The object itself is left unchanged; the recorded line is the only trace of the call.
Result<void> RecordingBridge::Call(const JavaRef& object, const std::string& method, const std::vector<JavaValue>& args) {
  const std::string className = object ? object->className : "null";
  if (ShouldFail("Call " + className + "." + method + DescribeArgs(args))) return MakeError("call failed: " + method);
  return {};
}

Result<JavaRef> RecordingBridge::CallStatic(const JavaRef& cls, const std::string& method, const std::vector<JavaValue>& args) {
  const std::string className = cls ? cls->className : "null";
  if (ShouldFail("CallStatic " + className + "." + method + DescribeArgs(args))) return MakeError("call failed: " + method);
  // Static calls on Uri return a Uri, and those on other classes an Intent. Only the first
  // argument is kept as the result's text; the rest appear just in the recorded line.
  auto result = MakeObject(className == "android.net.Uri" ? "android.net.Uri" : "android.content.Intent");
  if (!args.empty()) result->state.push_back({"text", args.front()});
  return result;
}

Result<JavaRef> RecordingBridge::CurrentActivity() {
  if (ShouldFail("CurrentActivity")) return MakeError("no current activity");
  return MakeObject("android.app.Activity");
}

}  // namespace trivium::sim

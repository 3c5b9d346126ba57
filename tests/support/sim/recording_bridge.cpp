/*
 * Every bridge method follows one path: Begin logs the call and says whether the test wants it to
 * fail, the method then picks an answer, and Finish completes the record that Begin opened. Both
 * work on the newest record, so no other bridge call may come between them. The objects handed out
 * are plain JavaObjects carrying a class name and a list of named values. Later calls read those
 * values to check what they were given, and DescribeJavaValue reads them to word the recording.
 */
#include "support/sim/recording_bridge.h"

#include <type_traits>

#include "mobile/android_names.h"

namespace trivium::sim {
namespace {

// Classes and instances are both objects here; the framework tells them apart, and so do we.
constexpr const char* kKind = "kind";

// No arguments give "()"; the text "a" and true give "(a, true)". Strings go in without quotes, so
// a comma inside one looks like a separator here; compare the args of the BridgeCall where that
// matters.
std::string DescribeArgs(const std::vector<JavaValue>& args) {
  std::string out = "(";
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i) out += ", ";
    out += DescribeJavaValue(args[i]);
  }
  return out + ")";
}

// The kind is stored as a std::string because IsA accepts no other type for it.
JavaRef MakeObject(std::string className, const char* kind) {
  auto object = std::make_shared<JavaObject>();
  object->className = std::move(className);
  object->state.push_back({kKind, std::string(kind)});
  return object;
}

// A null object, another class name, or a kind that is absent or not text all give false, so
// callers need no null check of their own.
bool IsA(const JavaRef& object, const char* className, const char* kind) {
  if (!object || object->className != className) return false;
  const JavaValue* k = JavaState(object, kKind);
  return k && std::holds_alternative<std::string>(*k) && std::get<std::string>(*k) == kind;
}
bool IsClass(const JavaRef& object, const char* className) { return IsA(object, className, "class"); }
bool IsInstance(const JavaRef& object, const char* className) { return IsA(object, className, "instance"); }

bool IsText(const JavaValue& v) { return std::holds_alternative<std::string>(v); }
// A JavaRef value may itself be null, which IsInstance refuses. A class object is refused too,
// even under the right name.
bool IsObject(const JavaValue& v, const char* className) {
  return std::holds_alternative<JavaRef>(v) && IsInstance(std::get<JavaRef>(v), className);
}

// Begin is given its text before a method has checked its target, so a null target needs a name as
// well.
std::string NameOf(const JavaRef& object) { return object ? object->className : "null"; }

}  // namespace

// The "uri" entry comes from CallStatic's parse and "title" from its createChooser. A chooser
// titled Share reads "android.content.Intent[chooser: Share]", while a plain intent reads as its
// class name alone.
std::string DescribeJavaValue(const JavaValue& value) {
  if (std::holds_alternative<std::monostate>(value)) return "null";
  if (auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
  if (auto* i = std::get_if<int>(&value)) return std::to_string(*i);
  if (auto* s = std::get_if<std::string>(&value)) return *s;
  const auto& ref = std::get<JavaRef>(value);
  if (!ref) return "null";
  if (const JavaValue* text = JavaState(ref, "uri")) return ref->className + "[" + DescribeJavaValue(*text) + "]";
  if (const JavaValue* title = JavaState(ref, "title")) {
    return ref->className + "[chooser: " + DescribeJavaValue(*title) + "]";
  }
  return ref->className;
}

// The call is pushed first, so the size of calls is its 1-based number: with failAtCall at 3, the
// third call finds a size of 3 and fails. Clearing calls restarts that count. The text is copied
// into calls before it is moved into the record.
bool RecordingBridge::Begin(std::string text, const JavaRef& target, const std::vector<JavaValue>& args) {
  calls.push_back(text);
  records.push_back(BridgeCall{std::move(text), target, args, nullptr, false});
  const bool fail = failAtCall > 0 && static_cast<int>(calls.size()) == failAtCall;
  records.back().failed = fail;
  return fail;
}

// Refusals mark the record as failed just like failures planned by the test, and they return
// before Value() is read. A JavaRef result is stored as the same pointer the caller gets, so a
// test can compare identities; for text and void results the record's result stays null.
template <class T>
Result<T> RecordingBridge::Finish(Result<T> result) {
  if (!result.Ok()) {
    records.back().failed = true;
    return result;
  }
  if constexpr (std::is_same_v<T, JavaRef>) records.back().result = result.Value();
  return result;
}

Result<JavaRef> RecordingBridge::FindClass(const std::string& qualifiedName) {
  if (Begin("FindClass " + qualifiedName, nullptr, {qualifiedName})) {
    return Finish<JavaRef>(MakeError("java.lang.ClassNotFoundException: " + qualifiedName + " (failed on purpose)"));
  }
  // A new class that the code under test looks up must be added here, or the lookup is refused.
  if (qualifiedName != android::kIntentClass && qualifiedName != android::kUriClass &&
      qualifiedName != android::kActivityClass) {
    return Finish<JavaRef>(MakeError("java.lang.ClassNotFoundException: " + qualifiedName));
  }
  // Each lookup makes a new object, so two lookups of one class match by name and kind but not by
  // pointer.
  return Finish<JavaRef>(MakeObject(qualifiedName, "class"));
}

Result<JavaRef> RecordingBridge::NewObject(const std::string& className, const std::vector<JavaValue>& args) {
  if (Begin("NewObject " + className + DescribeArgs(args), nullptr, args)) {
    return Finish<JavaRef>(MakeError("cannot create " + className + " (failed on purpose)"));
  }
  // Only the Intent constructor without arguments exists; action, type and extras are set
  // afterwards through Call.
  if (className != android::kIntentClass || !args.empty()) {
    return Finish<JavaRef>(MakeError("java.lang.NoSuchMethodError: no constructor " + className + DescribeArgs(args)));
  }
  return Finish<JavaRef>(MakeObject(className, "instance"));
}

Result<std::string> RecordingBridge::GetStaticString(const JavaRef& cls, const std::string& field) {
  if (Begin("GetStaticString " + NameOf(cls) + "." + field, cls, {})) {
    return Finish<std::string>(MakeError("no static field " + field + " (failed on purpose)"));
  }
  // An Intent instance, another class or null skips these fields and ends in the error below.
  if (IsClass(cls, android::kIntentClass)) {
    if (field == "ACTION_SEND") return Finish<std::string>(std::string(android::kActionSend));
    if (field == "EXTRA_STREAM") return Finish<std::string>(std::string(android::kExtraStream));
    if (field == "EXTRA_TEXT") return Finish<std::string>(std::string(android::kExtraText));
  }
  return Finish<std::string>(MakeError("java.lang.NoSuchFieldError: " + NameOf(cls) + "." + field));
}

Result<JavaRef> RecordingBridge::GetStaticObject(const JavaRef& cls, const std::string& field) {
  if (Begin("GetStaticObject " + NameOf(cls) + "." + field, cls, {})) {
    return Finish<JavaRef>(MakeError("no static field " + field + " (failed on purpose)"));
  }
  // A share reads only string constants; no object field of these classes is needed.
  return Finish<JavaRef>(MakeError("java.lang.NoSuchFieldError: " + NameOf(cls) + "." + field));
}

Result<void> RecordingBridge::Call(const JavaRef& object, const std::string& method,
                                   const std::vector<JavaValue>& args) {
  if (Begin("Call " + NameOf(object) + "." + method + DescribeArgs(args), object, args)) {
    return Finish<void>(MakeError("call failed: " + method + " (failed on purpose)"));
  }
  // This comes after Begin so that a call on null is still recorded, and before the last error,
  // which reads object->className.
  if (!object) return Finish<void>(MakeError("java.lang.NullPointerException: " + method + " on null"));
  if (IsInstance(object, android::kIntentClass)) {
    if ((method == "setAction" || method == "setType") && args.size() == 1 && IsText(args[0])) {
      SetJavaState(object, method == "setAction" ? "action" : "type", args[0]);
      return Finish<void>({});
    }
    // The extra's own name is the key and the value is kept as passed, so an object given as an
    // extra can be read back as the same object.
    if (method == "putExtra" && args.size() == 2 && IsText(args[0])) {
      SetJavaState(object, std::get<std::string>(args[0]), args[1]);
      return Finish<void>({});
    }
  }
  // A chooser passes as well, being an Intent instance. Nothing is started; the record is the only
  // trace.
  if (IsInstance(object, android::kActivityClass) && method == "startActivity" && args.size() == 1 &&
      IsObject(args[0], android::kIntentClass)) {
    return Finish<void>({});
  }
  return Finish<void>(
      MakeError("java.lang.NoSuchMethodError: " + object->className + "." + method + DescribeArgs(args)));
}

Result<JavaRef> RecordingBridge::CallStatic(const JavaRef& cls, const std::string& method,
                                            const std::vector<JavaValue>& args) {
  if (Begin("CallStatic " + NameOf(cls) + "." + method + DescribeArgs(args), cls, args)) {
    return Finish<JavaRef>(MakeError("call failed: " + method + " (failed on purpose)"));
  }
  // The text is kept as it is, with no check of its syntax.
  if (IsClass(cls, android::kUriClass) && method == "parse" && args.size() == 1 && IsText(args[0])) {
    auto uri = MakeObject(android::kUriClass, "instance");
    SetJavaState(uri, "uri", args[0]);
    return Finish<JavaRef>(uri);
  }
  // The chooser holds the very intent it was given, not a copy, so extras put on that intent later
  // show through it.
  if (IsClass(cls, android::kIntentClass) && method == "createChooser" && args.size() == 2 &&
      IsObject(args[0], android::kIntentClass) && IsText(args[1])) {
    auto chooser = MakeObject(android::kIntentClass, "instance");
    SetJavaState(chooser, "chooserOf", args[0]);
    SetJavaState(chooser, "title", args[1]);
    return Finish<JavaRef>(chooser);
  }
  // A null cls has no check of its own and ends here, named "null".
  return Finish<JavaRef>(MakeError("java.lang.NoSuchMethodError: " + NameOf(cls) + "." + method + DescribeArgs(args)));
}

Result<JavaRef> RecordingBridge::CurrentActivity() {
  if (Begin("CurrentActivity", nullptr, {}))
    return Finish<JavaRef>(MakeError("no current activity (failed on purpose)"));
  return Finish<JavaRef>(MakeObject(android::kActivityClass, "instance"));
}

}  // namespace trivium::sim

#pragma once
// The Android framework names that the share sheet goes through: the classes the game asks
// the bridge for, and the intent's action and extras. One list, for the game and for
// every bridge that stands in for the framework.
namespace trivium::android {

inline constexpr const char* kIntentClass = "android.content.Intent";
inline constexpr const char* kUriClass = "android.net.Uri";
inline constexpr const char* kActivityClass = "android.app.Activity";
inline constexpr const char* kActivityNotFound = "android.content.ActivityNotFoundException";
inline constexpr const char* kActionSend = "android.intent.action.SEND";
inline constexpr const char* kExtraStream = "android.intent.extra.STREAM";
inline constexpr const char* kExtraText = "android.intent.extra.TEXT";

}  // namespace trivium::android

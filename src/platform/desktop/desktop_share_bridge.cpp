#include "platform/desktop/desktop_share_bridge.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>

#include "mobile/android_names.h"
#include "platform/posix/atomic_write.h"
#include "platform/posix/desktop_opener.h"
#include "platform/posix/disk_file_system.h"
#include "platform/posix/paths.h"
#include "platform/posix/regular_file.h"

namespace trivium {
namespace {

namespace fs = std::filesystem;

JavaRef MakeObject(std::string className) {
  auto object = std::make_shared<JavaObject>();
  object->className = std::move(className);
  return object;
}

std::string Text(const JavaValue* value) {
  if (!value) return {};
  if (auto* s = std::get_if<std::string>(value)) return *s;
  return {};
}

JavaRef Ref(const JavaValue* value) {
  if (!value) return nullptr;
  if (auto* r = std::get_if<JavaRef>(value)) return *r;
  return nullptr;
}

// "file:///abs/path" to a path; only local absolute file URIs are shared.
std::optional<fs::path> LocalPathOf(const std::string& uri) {
  constexpr std::string_view prefix = "file://";
  if (uri.rfind(prefix, 0) != 0) return std::nullopt;
  std::string path = uri.substr(prefix.size());
  if (path.empty() || path.front() != '/') return std::nullopt;
  return fs::path(path);
}

std::string Timestamp() {
  const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

void OpenInViewer(const fs::path& file, Log& log) {
  if (!OpenWithDesktop(file.string())) log.Warning("could not start the picture viewer");
}

// Writes the bytes whole and synced to `temp`, a name of this process's own; 0 or the errno
// of what failed, with the temporary removed.
int WriteTemporary(const fs::path& temp, const void* data, std::size_t size) {
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  const auto* p = static_cast<const char*>(data);
  std::size_t left = size;
  int failure = 0;
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      failure = errno;
      break;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (failure == 0 && ::fsync(fd) != 0) failure = errno;
  if (::close(fd) != 0 && failure == 0) failure = errno;
  if (failure != 0) ::unlink(temp.c_str());
  return failure;
}

}  // namespace

fs::path PlayerPicturesDir() {
  // $HOME when it is usable, else the password database's home.
  const fs::path homeDir = XdgDir("HOME", "");
  if (const char* env = std::getenv("XDG_PICTURES_DIR"); env && *env && fs::path(env).is_absolute()) return env;
  std::ifstream dirs(XdgDir("XDG_CONFIG_HOME", ".config") / "user-dirs.dirs");
  std::string line;
  constexpr std::string_view key = "XDG_PICTURES_DIR=\"";
  while (std::getline(dirs, line)) {
    if (line.rfind(key, 0) != 0 || line.size() <= key.size() || line.back() != '"') continue;
    const std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    // The file's only forms: "$HOME/relative" or an absolute path ("$HOME" alone means
    // the directory is switched off, and the home directory stands in for it).
    if (value == "$HOME" || value == "$HOME/") return homeDir;
    if (value.rfind("$HOME/", 0) == 0) return homeDir / value.substr(6);
    if (!value.empty() && value.front() == '/') return value;
  }
  return homeDir / "Pictures";
}

DesktopShareBridge::DesktopShareBridge(fs::path picturesDir, Log& log, std::function<void(const std::string&)> notify,
                                       bool openViewer)
    : dir_(std::move(picturesDir)), log_(log), notify_(std::move(notify)), openViewer_(openViewer) {}

Result<JavaRef> DesktopShareBridge::FindClass(const std::string& name) {
  if (name == android::kIntentClass || name == android::kUriClass) return MakeObject(name);
  return MakeError("java.lang.ClassNotFoundException: " + name);
}

Result<JavaRef> DesktopShareBridge::NewObject(const std::string& className, const std::vector<JavaValue>& args) {
  if (className != android::kIntentClass || !args.empty()) return MakeError("no constructor " + className);
  return MakeObject(className);
}

Result<std::string> DesktopShareBridge::GetStaticString(const JavaRef& cls, const std::string& field) {
  if (cls && cls->className == android::kIntentClass) {
    if (field == "ACTION_SEND") return std::string(android::kActionSend);
    if (field == "EXTRA_STREAM") return std::string(android::kExtraStream);
    if (field == "EXTRA_TEXT") return std::string(android::kExtraText);
  }
  return MakeError("java.lang.NoSuchFieldError: " + field);
}

Result<JavaRef> DesktopShareBridge::GetStaticObject(const JavaRef&, const std::string& field) {
  return MakeError("java.lang.NoSuchFieldError: " + field);
}

Result<void> DesktopShareBridge::Call(const JavaRef& object, const std::string& method,
                                      const std::vector<JavaValue>& args) {
  if (!object) return MakeError("java.lang.NullPointerException: " + method);
  if (object->className == android::kIntentClass) {
    if (method == "setAction" && args.size() == 1) {
      SetJavaState(object, "action", args[0]);
      return {};
    }
    if (method == "setType" && args.size() == 1) {
      SetJavaState(object, "type", args[0]);
      return {};
    }
    if (method == "putExtra" && args.size() == 2 && std::holds_alternative<std::string>(args[0])) {
      SetJavaState(object, Text(&args[0]), args[1]);
      return {};
    }
  }
  if (object->className == android::kActivityClass && method == "startActivity" && args.size() == 1) {
    return Share(Ref(&args[0]));
  }
  return MakeError("java.lang.NoSuchMethodError: " + object->className + "." + method);
}

Result<JavaRef> DesktopShareBridge::CallStatic(const JavaRef& cls, const std::string& method,
                                               const std::vector<JavaValue>& args) {
  if (cls && cls->className == android::kUriClass && method == "parse" && args.size() == 1) {
    auto uri = MakeObject(android::kUriClass);
    SetJavaState(uri, "text", args[0]);
    return uri;
  }
  if (cls && cls->className == android::kIntentClass && method == "createChooser" && args.size() == 2) {
    auto chooser = MakeObject(android::kIntentClass);
    SetJavaState(chooser, "chooserOf", args[0]);
    SetJavaState(chooser, "title", args[1]);
    return chooser;
  }
  return MakeError("java.lang.NoSuchMethodError: " + method);
}

Result<JavaRef> DesktopShareBridge::CurrentActivity() { return MakeObject(android::kActivityClass); }

Result<void> DesktopShareBridge::Share(const JavaRef& started) {
  // What the activity starts is the chooser around the send intent, or the intent itself.
  JavaRef intent = Ref(JavaState(started, "chooserOf"));
  if (!intent) intent = started;
  if (!intent || Text(JavaState(intent, "action")) != android::kActionSend) {
    return MakeError(std::string(android::kActivityNotFound) + ": no activity handles this intent");
  }
  const JavaRef uri = Ref(JavaState(intent, android::kExtraStream));
  if (!uri && Text(JavaState(intent, "type")) == "text/plain")
    return ShareText(Text(JavaState(intent, android::kExtraText)));
  const auto source = LocalPathOf(Text(JavaState(uri, "text")));
  if (!source) return MakeError("share: the picture is not a local file");
  if (deliver_) {
    std::error_code ec;
    // A link in the cache could point anywhere; only a plain file is handed over.
    if (!fs::is_regular_file(fs::symlink_status(*source, ec)) || ec) {
      return MakeError("share: no picture at " + source->string());
    }
    auto delivered = deliver_(*source, Text(JavaState(intent, android::kExtraText)));
    if (!delivered) return MakeError("share: " + delivered.ErrorText());
    log_.Info("shared the question: " + *delivered);
    if (notify_ && !delivered->empty()) notify_(*delivered);
    return {};
  }
  std::string why;
  auto saved = SavePicture(*source, Text(JavaState(intent, android::kExtraText)), why);
  if (!saved) {
    // The review panel stays open, as after any failed share; the toast says why.
    if (notify_) notify_("Could not save the picture:\n" + why);
    return MakeError(saved.ErrorText());
  }
  const fs::path& picture = *saved;
  log_.Info("shared the question: picture " + picture.string() + ", text " + lastText_.string());
  // The toast wraps at blanks and a path has none: the file name goes on a line of its
  // own so that it is never broken in the middle.
  if (notify_) notify_("Saved to " + picture.parent_path().string() + "/\n" + picture.filename().string());
  if (openViewer_ && (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))) OpenInViewer(picture, log_);
  return {};
}

Result<void> DesktopShareBridge::ShareText(const std::string& text) {
  if (deliverText_) {
    auto delivered = deliverText_(text);
    if (delivered) {
      log_.Info("shared the text: " + text);
      if (notify_ && !delivered->empty()) notify_(*delivered);
      return {};
    }
    log_.Warning("share: the text could not be handed over (" + delivered.ErrorText() + "); saving it instead");
  }
  // Nowhere to hand it: it is kept as a file among the shared pictures, as a picture is.
  std::error_code ec;
  const fs::path target = dir_ / "Trivium";
  fs::create_directories(target, ec);
  // Written whole under a hidden name of this process's own, then given its name, as a
  // shared picture is.
  const std::string stem = "trivium-text-" + Timestamp();
  const fs::path temp = target / ("." + stem + ".txt.tmp-" + std::to_string(::getpid()));
  const std::string bytes = text + "\n";
  const int failure = WriteTemporary(temp, bytes.data(), bytes.size());
  if (failure != 0) {
    if (notify_) notify_("Could not share the text:\n" + std::string(std::strerror(failure)));
    return MakeError("share: cannot write " + temp.string() + ": " + std::strerror(failure));
  }
  fs::path file = target / (stem + ".txt");
  Result<bool> named = RenameWithoutReplacing(temp, file);
  for (int n = 2; named && !*named && n < 1000; ++n) {
    file = target / (stem + "-" + std::to_string(n) + ".txt");
    named = RenameWithoutReplacing(temp, file);
  }
  if (!named || !*named) {
    fs::remove(temp, ec);
    const std::string why = named ? std::strerror(EEXIST) : named.ErrorText();
    if (notify_) notify_("Could not share the text:\n" + why);
    return MakeError("share: cannot write " + file.string() + ": " + why);
  }
  lastText_ = file;
  log_.Info("shared the text: " + text);
  if (notify_) notify_("Saved to " + target.string() + "/\n" + file.filename().string());
  return {};
}

Result<fs::path> DesktopShareBridge::SavePicture(const fs::path& source, const std::string& shareText,
                                                 std::string& why) {
  std::error_code ec;
  // A link in the cache could point anywhere; only a plain file is copied out.
  const fs::file_status status = fs::symlink_status(source, ec);
  auto bytes = ec || !fs::is_regular_file(status) ? Result<std::vector<std::uint8_t>>(MakeError("no picture"))
                                                  : ReadRegularFile(source, kMaxCacheFileBytes);
  if (!bytes) {
    why = "the picture is missing";
    return MakeError("share: no picture at " + source.string());
  }

  const fs::path target = dir_ / "Trivium";
  fs::create_directories(target, ec);
  if (ec) {
    why = ec.message();
    return MakeError("share: cannot create " + target.string() + ": " + ec.message());
  }
  // Neither a full disk nor a kill may leave half a picture among the player's pictures:
  // both files are written whole under hidden names of this process's own
  // ("*.tmp-<pid>", which the next start removes when a kill left them) and only then
  // given their names. A taken name (an earlier share in the same second) moves on.
  const std::string stem = "trivium-question-" + Timestamp();
  const std::string mark = ".tmp-" + std::to_string(::getpid());
  const fs::path pictureTemp = target / ("." + stem + ".png" + mark);
  const fs::path textTemp = target / ("." + stem + ".txt" + mark);
  const std::string textBytes = shareText + "\n";
  int failure = WriteTemporary(pictureTemp, bytes->data(), bytes->size());
  if (failure == 0 && (failure = WriteTemporary(textTemp, textBytes.data(), textBytes.size())) != 0) {
    fs::remove(pictureTemp, ec);
  }
  if (failure != 0) {
    why = std::strerror(failure);
    return MakeError("share: cannot write " + (target / (stem + ".png")).string() + ": " + why);
  }
  const auto giveUp = [&](const fs::path& what, const std::string& reason) -> Result<fs::path> {
    fs::remove(pictureTemp, ec);
    fs::remove(textTemp, ec);
    why = reason;
    return MakeError("share: cannot write " + what.string() + ": " + reason);
  };
  fs::path picture = target / (stem + ".png");
  Result<bool> named = RenameWithoutReplacing(pictureTemp, picture);
  for (int n = 2; named && !*named && n < 1000; ++n) {
    picture = target / (stem + "-" + std::to_string(n) + ".png");
    named = RenameWithoutReplacing(pictureTemp, picture);
  }
  if (!named) return giveUp(picture, named.ErrorText());
  if (!*named) return giveUp(picture, std::strerror(EEXIST));
  fs::path text = picture;
  text.replace_extension(".txt");
  named = RenameWithoutReplacing(textTemp, text);
  if (!named || !*named) {
    fs::remove(picture, ec);
    return giveUp(text, named ? std::strerror(EEXIST) : named.ErrorText());
  }
  lastPicture_ = picture;
  lastText_ = text;
  return picture;
}

}  // namespace trivium

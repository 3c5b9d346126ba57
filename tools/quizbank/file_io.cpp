#include "file_io.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "platform/posix/regular_file.h"

namespace trivium::quizbank {

std::optional<std::string> ReadWholeFile(const std::string& path, std::string& why) {
  auto bytes = ReadRegularFile(path, kMaxBankFileBytes);
  if (!bytes) {
    why = bytes.ErrorText();
    return std::nullopt;
  }
  return std::string(bytes->begin(), bytes->end());
}

namespace {

bool WriteAll(int fd, const std::string& bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// A bank being written lives under "<out>.quizbank-tmp-<pid>-XXXXXX" until it is renamed
// into place. Ctrl-C or a kill that can be caught removes it on the way out; a run after a
// SIGKILL or a power cut removes the ones whose writer is gone.
constexpr std::string_view kTemporaryMark = ".quizbank-tmp-";
constexpr int kCaughtSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Set only while signals are blocked; read by the handler.
std::array<char, 8192> gTemporary{};
volatile sig_atomic_t gHaveTemporary = 0;

extern "C" void RemoveTemporaryAndStop(int signal) {
  if (gHaveTemporary) ::unlink(gTemporary.data());
  ::signal(signal, SIG_DFL);
  ::raise(signal);  // ends the tool as the signal would have, exit status and all
}

sigset_t CaughtSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int caught : kCaughtSignals) sigaddset(&set, caught);
  return set;
}

// Runs `change` with the caught signals held back, so the handler never sees half of it.
template <typename Change>
auto WithSignalsHeld(Change change) {
  const sigset_t set = CaughtSignals();
  sigset_t before;
  ::sigprocmask(SIG_BLOCK, &set, &before);
  auto result = change();
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  return result;
}

void CatchSignals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  for (int caught : kCaughtSignals) {
    struct sigaction action {};
    action.sa_handler = RemoveTemporaryAndStop;
    sigemptyset(&action.sa_mask);
    struct sigaction old {};
    // A signal that the caller ignores (nohup) stays ignored.
    if (::sigaction(caught, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    ::sigaction(caught, &action, nullptr);
  }
}

bool ProcessIsGone(std::string_view digits) {
  pid_t pid = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
  if (ec != std::errc{} || end != digits.data() + digits.size() || pid <= 0) return false;
  return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Removes the temporaries of `path` that an interrupted run left: those of a process that
// is gone, and those of the older unnumbered form once they are ten minutes old.
void RemoveStaleTemporaries(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  const std::string prefix = target.filename().string() + std::string(kTemporaryMark);
  fs::path dir = target.parent_path();
  if (dir.empty()) dir = ".";
  std::error_code ec;
  fs::directory_iterator entries(dir, ec);
  for (; !ec && entries != fs::directory_iterator(); entries.increment(ec)) {
    const std::string name = entries->path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    const std::size_t dash = rest.find('-');
    bool stale = false;
    if (dash != std::string_view::npos) {
      stale = rest.size() == dash + 7 && ProcessIsGone(rest.substr(0, dash));
    } else if (rest.size() == 6) {
      std::error_code timeError;
      const auto written = fs::last_write_time(entries->path(), timeError);
      stale = !timeError && fs::file_time_type::clock::now() - written > std::chrono::minutes(10);
    }
    std::error_code typeError;
    if (!stale || !fs::is_regular_file(fs::symlink_status(entries->path(), typeError))) continue;
    if (fs::remove(entries->path(), typeError)) {
      std::fprintf(stderr, "quizbank: removed %s, left by an interrupted run\n", entries->path().c_str());
    }
  }
}

// What is at path, as a reason to refuse it, or nothing when a bank may go there.
std::optional<std::string> RefusedTarget(const std::string& path, mode_t& mode) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return std::nullopt;  // a new file
    return std::string(std::strerror(errno));
  }
  if (S_ISLNK(info.st_mode)) return std::string("it is a symbolic link; give the path of the file itself");
  if (!S_ISREG(info.st_mode)) return std::string("it is not a regular file");
  mode = info.st_mode & 07777;  // a replaced bank keeps its permissions
  return std::nullopt;
}

}  // namespace

bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string& why) {
  if (path == "-") {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0) {
      why = std::strerror(errno);
      return false;
    }
    return true;
  }
  const mode_t mask = ::umask(0);
  ::umask(mask);
  mode_t mode = 0666 & ~mask;
  if (auto refused = RefusedTarget(path, mode)) {
    why = *refused;
    return false;
  }
  RemoveStaleTemporaries(path);
  CatchSignals();
  // A temporary name of our own making in the same directory (never one that something
  // else already holds, link or not), then a rename over the target.
  std::string temporary = path + std::string(kTemporaryMark) + std::to_string(::getpid()) + "-XXXXXX";
  const bool noted = temporary.size() < gTemporary.size();
  const int fd = WithSignalsHeld([&] {
    const int made = ::mkstemp(temporary.data());
    if (made >= 0 && noted) {
      std::memcpy(gTemporary.data(), temporary.c_str(), temporary.size() + 1);
      gHaveTemporary = 1;
    }
    return made;
  });
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  const auto forget = [] {
    gHaveTemporary = 0;
    return 0;
  };
  const bool written = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  const int writeErrno = errno;
  if (::close(fd) != 0 || !written) {
    why = std::strerror(written ? errno : writeErrno);
    ::unlink(temporary.c_str());
    WithSignalsHeld(forget);
    return false;
  }
  const int renamed = WithSignalsHeld([&] {
    const int result = ::rename(temporary.c_str(), path.c_str()) == 0 ? 0 : errno;
    if (result == 0) gHaveTemporary = 0;
    return result;
  });
  if (renamed != 0) {
    why = std::strerror(renamed);
    ::unlink(temporary.c_str());
    WithSignalsHeld(forget);
    return false;
  }
  return true;
}

}  // namespace trivium::quizbank

/*
 * Clears out temporary files in one directory by taking the writer's pid from each name and asking
 * the system whether that process still exists. A pid since reused by another process keeps its
 * file until a later call.
 */
#include "platform/posix/stale_temporary_files.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string>
#include <string_view>
#include <system_error>

namespace trivium {
namespace {

// The pid of a "*.tmp-<pid>" name, or 0 when the name is not one.
pid_t PidOfTemporary(std::string_view name) {
  const std::size_t mark = name.rfind(".tmp-");
  if (mark == std::string_view::npos || mark == 0) return 0;
  const std::string_view digits = name.substr(mark + 5);
  pid_t pid = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
  // The digits must fill the rest of the name, so "a.tmp-12x" is refused. Zero and negative values
  // must not reach kill, where they mean process groups.
  if (ec != std::errc{} || end != digits.data() + digits.size() || pid <= 0) return 0;
  return pid;
}

// Signal 0 only tests for existence; EPERM means the process exists but may not be signalled by
// us.
bool Running(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

std::size_t RemoveStaleTemporaryFiles(const std::filesystem::path& dir, Log& log) {
  std::error_code ec;
  std::filesystem::directory_iterator entries(dir, ec);
  if (ec) return 0;
  std::size_t removed = 0;
  for (; entries != std::filesystem::directory_iterator(); entries.increment(ec)) {
    if (ec) break;
    const std::filesystem::path& path = entries->path();
    const pid_t pid = PidOfTemporary(path.filename().string());
    if (pid == 0 || pid == ::getpid() || Running(pid)) continue;
    // is_regular_file follows links, so links need their own test.
    if (!entries->is_regular_file(ec) || entries->is_symlink(ec)) continue;
    if (std::filesystem::remove(path, ec)) ++removed;
  }
  if (removed > 0) {
    log.Info("removed " + std::to_string(removed) + " temporary file" + (removed == 1 ? "" : "s") +
             " left by an interrupted save in " + dir.string());
  }
  return removed;
}

}  // namespace trivium

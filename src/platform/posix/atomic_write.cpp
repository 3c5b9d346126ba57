/*
 * Puts bytes on disk under a final name in two ways. WriteFileAtomically writes, optionally syncs,
 * closes and renames over the target, in that order, while RenameWithoutReplacing moves a finished
 * file only to a free name. No state is kept between calls, and errno must become text before
 * cleanup can overwrite it.
 */
#include "platform/posix/atomic_write.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace trivium {
namespace {

std::string ErrnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

// A write may take fewer bytes than asked: of 10 left, 4 taken moves p on by 4 and the loop asks
// for 6. On false, errno still holds the cause.
bool WriteAll(int fd, const std::uint8_t* p, std::size_t left) {
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

Result<void> WriteFileAtomically(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size,
                                 const AtomicWriteOptions& options) {
  std::filesystem::path temp = file;
  // The pid keeps two processes writing the same target off each other's temp file.
  temp += ".tmp-" + std::to_string(::getpid());
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(options.mode));
  if (fd < 0) return MakeError(ErrnoText("cannot create " + temp.string()));
  if (!WriteAll(fd, data, size) || (options.durable && ::fsync(fd) != 0)) {
    std::string message = ErrnoText("cannot write " + file.string());
    ::close(fd);
    ::unlink(temp.c_str());
    return MakeError(message);
  }
  // Closing can report a delayed write error, so the rename waits for it.
  if (::close(fd) != 0) {
    std::string message = ErrnoText("cannot write " + file.string());
    ::unlink(temp.c_str());
    return MakeError(message);
  }
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    std::string message = ErrnoText("cannot replace " + file.string());
    ::unlink(temp.c_str());
    return MakeError(message);
  }
  if (!options.durable) return {};
  // The rename itself is only durable once the directory entry is on disk.
  std::filesystem::path dir = file.parent_path();
  if (dir.empty()) dir = ".";
  int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The new file is already in place here: an error means its durability is unconfirmed, not that
  // the old content remains.
  if (dirFd < 0) return MakeError(ErrnoText("cannot open " + dir.string()));
  int synced = ::fsync(dirFd);
  ::close(dirFd);
  if (synced != 0) return MakeError(ErrnoText("cannot sync " + dir.string()));
  return {};
}

Result<bool> RenameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && defined(RENAME_NOREPLACE)
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno == EEXIST) return false;
  // These two mean the kernel or file system lacks the flag, so the slower way below is tried.
  if (errno != EINVAL && errno != ENOSYS) return MakeError(std::strerror(errno));
#endif
  // Elsewhere the name is looked at first.
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::symlink_status(to, ec);
  // The type is tested before ec because a missing name may set ec too. A dangling link counts as
  // taken.
  if (status.type() != std::filesystem::file_type::not_found) {
    if (!ec) return false;
    return MakeError(ec.message());  // a look-up that fails so fails the same for every name
  }
  std::filesystem::rename(from, to, ec);
  if (ec) return MakeError(ec.message());
  return true;
}

}  // namespace trivium

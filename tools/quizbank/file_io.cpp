#include "file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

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
  // A temporary name of our own making in the same directory (never one that something
  // else already holds, link or not), then a rename over the target.
  std::string temporary = path + ".quizbank-tmp-XXXXXX";
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  const bool written = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  const int writeErrno = errno;
  if (::close(fd) != 0 || !written) {
    why = std::strerror(written ? errno : writeErrno);
    ::unlink(temporary.c_str());
    return false;
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    why = std::strerror(errno);
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace trivium::quizbank

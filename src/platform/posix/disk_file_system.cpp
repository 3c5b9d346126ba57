#include "platform/posix/disk_file_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/posix/regular_file.h"

namespace trivium {
namespace {

std::string ErrnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

}  // namespace

DiskFileSystem::DiskFileSystem(std::filesystem::path cacheDir) {
  std::error_code ec;
  cacheDir_ = std::filesystem::absolute(cacheDir, ec);
  if (ec) cacheDir_ = std::move(cacheDir);
  // The game joins names to the cache path with "/" itself, so no trailing separator.
  std::string text = cacheDir_.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  cacheDir_ = text;
  std::filesystem::create_directories(cacheDir_, ec);
}

std::string DiskFileSystem::TemporaryCachePath() const { return cacheDir_.string(); }

bool DiskFileSystem::Exists(const std::string& path) const {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

Result<std::vector<std::uint8_t>> DiskFileSystem::ReadAllBytes(const std::string& path) const {
  return ReadRegularFile(path, kMaxCacheFileBytes);
}

Result<void> DiskFileSystem::WriteAllBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const std::string temp = path + ".tmp-" + std::to_string(::getpid());
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return MakeError(ErrnoText("cannot create " + temp));
  const std::uint8_t* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      std::string message = ErrnoText("cannot write " + path);
      ::close(fd);
      ::unlink(temp.c_str());
      return MakeError(message);
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) {
    std::string message = ErrnoText("cannot write " + path);
    ::unlink(temp.c_str());
    return MakeError(message);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    std::string message = ErrnoText("cannot replace " + path);
    ::unlink(temp.c_str());
    return MakeError(message);
  }
  return {};
}

Result<void> DiskFileSystem::Delete(const std::string& path) {
  // Deleting a file that is not there is not an error, as on the platform the game knows.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return MakeError(ErrnoText("cannot delete " + path));
  return {};
}

bool DiskFileSystem::DirectoryExists(const std::string& path) const {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

Result<void> DiskFileSystem::CreateDirectory(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) return MakeError("cannot create directory " + path + ": " + ec.message());
  return {};
}

}  // namespace trivium

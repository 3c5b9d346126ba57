/*
 * Carries out the game's file calls on the real disk, reporting failures as false or as an error
 * that names the path or directory where this code words it. The constructor settles the cache
 * directory once; the other methods take whole paths from the caller and do not add the cache
 * directory to them.
 */
#include "platform/posix/disk_file_system.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/posix/atomic_write.h"
#include "platform/posix/regular_file.h"

namespace trivium {
namespace {

std::string ErrnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

}  // namespace

DiskFileSystem::DiskFileSystem(std::filesystem::path cacheDir) {
  std::error_code ec;
  // Made absolute so that a later change of working directory does not move the cache; if that
  // fails, the path is used as given.
  cacheDir_ = std::filesystem::absolute(cacheDir, ec);
  if (ec) cacheDir_ = std::move(cacheDir);
  // The game joins names to the cache path with "/" itself, so no trailing separator.
  std::string text = cacheDir_.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  // "/tmp/c//" has become "/tmp/c" by now, while a bare "/" is left alone by the size check.
  cacheDir_ = text;
  std::filesystem::create_directories(cacheDir_, ec);
}

std::string DiskFileSystem::TemporaryCachePath() const { return cacheDir_.string(); }

bool DiskFileSystem::Exists(const std::string& path) const {
  std::error_code ec;
  // Links are followed, so a link to a file counts; a directory or a failed lookup gives false.
  return std::filesystem::is_regular_file(path, ec);
}

Result<std::vector<std::uint8_t>> DiskFileSystem::ReadAllBytes(const std::string& path) const {
  auto bytes = ReadRegularFile(path, kMaxCacheFileBytes);
  if (!bytes) return MakeError("cannot read " + path + ": " + bytes.ErrorText());
  return bytes;
}

Result<void> DiskFileSystem::WriteAllBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  return WriteFileAtomically(path, bytes.data(), bytes.size());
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
  // Creates missing parents too, and a directory that is already there is no error.
  std::filesystem::create_directories(path, ec);
  if (ec) return MakeError("cannot create directory " + path + ": " + ec.message());
  return {};
}

}  // namespace trivium

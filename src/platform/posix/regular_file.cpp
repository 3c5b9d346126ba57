#include "platform/posix/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace trivium {
namespace {

std::string SizeText(std::size_t bytes) {
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

// Closes the descriptor on every way out.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

Result<std::vector<std::uint8_t>> ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
  const std::string name = path.string();
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer. It means
  // nothing for a regular file, which is all that is read past the fstat below.
  Descriptor file{::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (file.fd < 0) return MakeError(std::strerror(errno));
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) return MakeError(std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return MakeError("not a regular file");
  const std::string tooLarge = "larger than " + SizeText(maxBytes);
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return MakeError(tooLarge);

  // Read to the end rather than trust the size (a file can grow meanwhile), but never
  // past the cap: one byte more than it is enough to know.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
  std::size_t got = 0;
  for (;;) {
    if (got == bytes.size()) {
      if (bytes.size() > maxBytes) return MakeError(tooLarge);
      bytes.resize(std::min(maxBytes + 1, bytes.size() + 64 * 1024));
    }
    const ssize_t n = ::read(file.fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return MakeError(std::strerror(errno));
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got > maxBytes) return MakeError(tooLarge);
  bytes.resize(got);
  return bytes;
}

}  // namespace trivium

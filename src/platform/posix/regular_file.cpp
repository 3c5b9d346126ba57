#include "platform/posix/regular_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace trivium {
namespace {

std::string SizeText(std::size_t bytes) {
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= (1u << 10) && bytes % (1u << 10) == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

std::string TooLarge(std::size_t maxBytes) { return "larger than " + SizeText(maxBytes); }

// Closes the descriptor on every way out.
struct Descriptor {
  int fd;
  explicit Descriptor(int d) : fd(d) {}
  Descriptor(Descriptor&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
  Descriptor& operator=(Descriptor&&) = delete;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

// Opens `path` for reading when it is a regular file of at most maxBytes; `size` is its
// size then.
Result<Descriptor> OpenRegularFile(const std::filesystem::path& path, std::size_t maxBytes, std::size_t& size) {
  const std::string name = path.string();
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer. It means
  // nothing for a regular file, which is all that is read past the fstat below.
  Descriptor file{::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (file.fd < 0) return MakeError(std::strerror(errno));
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) return MakeError(std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return MakeError("not a regular file");
  if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return MakeError(TooLarge(maxBytes));
  size = static_cast<std::size_t>(info.st_size);
  return Descriptor{std::exchange(file.fd, -1)};
}

// Reads to the end rather than trust the size (a file can grow meanwhile), but never past
// the cap: one byte more than it is enough to know.
Result<std::vector<std::uint8_t>> ReadToEnd(const Descriptor& file, std::size_t size, std::size_t maxBytes) {
  std::vector<std::uint8_t> bytes(size);
  std::size_t got = 0;
  for (;;) {
    if (got == bytes.size()) {
      if (bytes.size() > maxBytes) return MakeError(TooLarge(maxBytes));
      bytes.resize(std::min(maxBytes + 1, bytes.size() + 64 * 1024));
    }
    const ssize_t n = ::read(file.fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return MakeError(std::strerror(errno));
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got > maxBytes) return MakeError(TooLarge(maxBytes));
  bytes.resize(got);
  return bytes;
}

}  // namespace

Result<std::vector<std::uint8_t>> ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes) {
  std::size_t size = 0;
  auto file = OpenRegularFile(path, maxBytes, size);
  if (!file) return MakeError(file.ErrorText());
  return ReadToEnd(*file, size, maxBytes);
}

Result<MappedFile> MappedFile::Open(const std::filesystem::path& path, std::size_t maxBytes) {
  std::size_t size = 0;
  auto file = OpenRegularFile(path, maxBytes, size);
  if (!file) return MakeError(file.ErrorText());
  MappedFile mapped;
  if (size > 0) {
    void* at = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file->fd, 0);
    if (at != MAP_FAILED) {
      mapped.mapped_ = at;
      mapped.size_ = size;
      return mapped;
    }
  }
  auto bytes = ReadToEnd(*file, size, maxBytes);
  if (!bytes) return MakeError(bytes.ErrorText());
  mapped.copy_ = std::move(bytes).Value();
  return mapped;
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : mapped_(std::exchange(other.mapped_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      copy_(std::move(other.copy_)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    if (mapped_) ::munmap(mapped_, size_);
    mapped_ = std::exchange(other.mapped_, nullptr);
    size_ = std::exchange(other.size_, 0);
    copy_ = std::move(other.copy_);
  }
  return *this;
}

MappedFile::~MappedFile() {
  if (mapped_) ::munmap(mapped_, size_);
}

}  // namespace trivium

#include "platform/posix/kept_file.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/posix/atomic_write.h"
#include "platform/posix/regular_file.h"

namespace trivium {
namespace {

namespace fs = std::filesystem;

enum class Renamed { Done, Taken, Failed };

// Renames unless `to` exists. Where the system can do that in one step the check and the
// rename cannot be raced; elsewhere the name is looked at first.
Renamed RenameIfFree(const fs::path& from, const fs::path& to, std::string& why) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && defined(RENAME_NOREPLACE)
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return Renamed::Done;
  if (errno == EEXIST) return Renamed::Taken;
  if (errno != EINVAL && errno != ENOSYS) {
    why = std::strerror(errno);
    return Renamed::Failed;
  }
#endif
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(to, ec);
  if (status.type() != fs::file_type::not_found) {
    if (!ec) return Renamed::Taken;
    why = ec.message();  // a look-up that fails in any other way fails the same for every name
    return Renamed::Failed;
  }
  fs::rename(from, to, ec);
  if (ec) {
    why = ec.message();
    return Renamed::Failed;
  }
  return Renamed::Done;
}

}  // namespace

Result<fs::path> MoveKeptFileAside(const fs::path& file) {
  for (int n = 1; n <= kMaxAsideNames; ++n) {
    fs::path aside = file;
    aside += ".corrupt-" + std::to_string(n);
    std::string why;
    switch (RenameIfFree(file, aside, why)) {
      case Renamed::Done: return aside;
      case Renamed::Taken: continue;
      case Renamed::Failed: return MakeError(why);
    }
  }
  return MakeError("the names .corrupt-1 to .corrupt-" + std::to_string(kMaxAsideNames) + " beside it are all taken");
}

KeptFileRead ReadKeptFile(const fs::path& file, std::size_t maxBytes, const KeptFileCheck& check) {
  KeptFileRead read;
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(file, ec);
  if (status.type() == fs::file_type::not_found) return read;  // not there, or a folder on the way is missing
  if (ec) {
    read.state = KeptFileState::Unusable;
    read.problem = "it cannot be looked up (" + ec.message() + ")";
    return read;
  }
  auto bytes = ReadRegularFile(file, maxBytes);
  std::string why;
  if (!bytes) {
    why = bytes.ErrorText();
  } else {
    read.text.assign(bytes->begin(), bytes->end());
    why = check ? check(read.text) : std::string();
    if (why.empty()) {
      read.state = KeptFileState::Loaded;
      return read;
    }
    read.text.clear();
  }
  auto aside = MoveKeptFileAside(file);
  if (!aside) {
    read.state = KeptFileState::Unusable;
    read.problem = why + ", and it could not be moved aside (" + aside.ErrorText() + ")";
    return read;
  }
  read.state = KeptFileState::MovedAside;
  read.problem = why;
  read.aside = std::move(aside.Value());
  return read;
}

Result<void> WriteKeptFile(const fs::path& file, std::string_view text) {
  fs::path dir = file.parent_path();
  if (dir.empty()) dir = ".";
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return MakeError("cannot create " + dir.string() + ": " + ec.message());
  return WriteFileAtomically(file, reinterpret_cast<const std::uint8_t*>(text.data()), text.size(),
                             {.mode = 0600, .durable = true});
}

}  // namespace trivium

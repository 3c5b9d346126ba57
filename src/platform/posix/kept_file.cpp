/*
 * Reads and replaces a small file so that a damaged one is renamed, not overwritten. ReadKeptFile
 * looks the path up, reads it and runs the caller's check; a failed read or check goes to
 * MoveKeptFileAside, whose outcome decides between MovedAside and Unusable. WriteKeptFile does not
 * look at that state, so a caller told Unusable must itself refrain from writing.
 */
#include "platform/posix/kept_file.h"

#include <system_error>

#include "platform/posix/atomic_write.h"
#include "platform/posix/regular_file.h"

namespace trivium {

namespace fs = std::filesystem;

Result<fs::path> MoveKeptFileAside(const fs::path& file) {
  for (int n = 1; n <= kMaxAsideNames; ++n) {
    fs::path aside = file;
    aside += ".corrupt-" + std::to_string(n);
    auto renamed = RenameWithoutReplacing(file, aside);
    if (!renamed) return MakeError(renamed.ErrorText());
    // False means the name is taken: with .corrupt-1 present, the next try is .corrupt-2. An error
    // ends the search at once.
    if (*renamed) return aside;
  }
  return MakeError("the names .corrupt-1 to .corrupt-" + std::to_string(kMaxAsideNames) + " beside it are all taken");
}

KeptFileRead ReadKeptFile(const fs::path& file, std::size_t maxBytes, const KeptFileCheck& check) {
  KeptFileRead read;
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(file, ec);
  // Tested before ec, which may also be set for a missing file. The link itself is examined, so a
  // dangling one goes on to fail the read and is moved aside.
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
    // Without a check, any content that could be read is accepted.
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
  // A bare file name has no parent path, and its directory is the current one.
  if (dir.empty()) dir = ".";
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return MakeError("cannot create " + dir.string() + ": " + ec.message());
  return WriteFileAtomically(file, reinterpret_cast<const std::uint8_t*>(text.data()), text.size(),
                             {.mode = 0600, .durable = true});
}

}  // namespace trivium

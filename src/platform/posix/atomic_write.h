#pragma once
// Whole-file writes of what the game keeps on disk (the preference store, cached pictures,
// screenshots): the bytes go to a temp file beside the target, which is then renamed over
// it, so a reader finds the old file or the new one, never half of one.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "core/result.h"

namespace trivium {

struct AtomicWriteOptions {
  unsigned mode = 0644;  // permissions of a new file
  // Also survive a crash of the machine: the temp file is synced before the rename and the
  // directory after it.
  bool durable = false;
};

// Replaces `file` with `size` bytes from `data`; on failure the temp file is removed and
// the error names what could not be done.
Result<void> WriteFileAtomically(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size,
                                 const AtomicWriteOptions& options = {});

// Renames `from` to `to` unless something is there already: true when renamed, false when
// the name is taken (and `from` stays). Where the system can, the check and the rename are
// one step that no other process can come between.
Result<bool> RenameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace trivium

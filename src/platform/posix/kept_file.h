#pragma once
// A small file the game keeps between runs (the preferences, or any other file of the
// player's progress). It is written kill-safe: a temp file beside it, synced, renamed over
// it, the directory synced. What is found there is never trusted blindly: a file that
// cannot be used is moved aside ("<name>.corrupt-<n>") and the caller starts from
// defaults. Every look-up is bounded: a path that cannot be inspected at all (a link loop,
// a name too long, a folder that cannot be searched) gives up at once rather than
// searching for a free name for ever, and the caller then keeps what the player does in
// memory only, writing nothing over what is there.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/result.h"

namespace trivium {

// How many "<name>.corrupt-<n>" names are tried before a move aside gives up.
inline constexpr int kMaxAsideNames = 100;

enum class KeptFileState {
  Missing,     // nothing at the path (not even a dangling link): a first run
  Loaded,      // the file was read and its check passed; text holds it
  MovedAside,  // it could not be used and is kept as `aside`: start from defaults
  Unusable,    // it cannot be inspected or moved aside: start from defaults and keep them in memory only
};

struct KeptFileRead {
  KeptFileState state = KeptFileState::Missing;
  std::string text;             // Loaded: the file's bytes
  std::string problem;          // MovedAside, Unusable: what is wrong, as a clause for the log
  std::filesystem::path aside;  // MovedAside: where the damaged file now is
};

// Empty when the bytes are usable, else why not ("not JSON: ...").
using KeptFileCheck = std::function<std::string(std::string_view text)>;

// Reads `file` (a regular file of at most maxBytes) and checks it. Never blocks on a FIFO,
// never reads a device, never spins.
KeptFileRead ReadKeptFile(const std::filesystem::path& file, std::size_t maxBytes, const KeptFileCheck& check);

// Renames `file` to the first free "<file>.corrupt-<n>", n from 1 to kMaxAsideNames, and
// returns that name. Gives up when every name is taken or a look-up fails in any way but
// "not found".
Result<std::filesystem::path> MoveKeptFileAside(const std::filesystem::path& file);

// Creates the file's directories and replaces the file durably (mode 0600).
Result<void> WriteKeptFile(const std::filesystem::path& file, std::string_view text);

}  // namespace trivium

#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include "core/log.h"
#include "core/services/prefs.h"

namespace trivium {

// The store's file holds a few kilobytes; anything larger is not one the game wrote.
inline constexpr std::size_t kMaxPreferenceFileBytes = std::size_t{1} << 20;

// A JSON file: each flush that has something new writes a temp file in the same directory,
// fsyncs it, renames it over the old one and fsyncs the directory. A file that cannot be read as the game's
// flat object (not a regular file, over the size cap, not JSON, nested too deep) is
// moved aside (kept as "<name>.corrupt-<n>"), logged, and the store starts from defaults.
// Where the file cannot be inspected or moved aside at all, the store starts from defaults
// and keeps them in memory only, writing nothing over whatever is there (kept_file.h).
// Not final: the browser's store writes the same file and then copies it to IndexedDB.
class FilePreferenceStore : public MemoryPreferenceStore {
 public:
  FilePreferenceStore(std::filesystem::path file, Log& log);
  const std::filesystem::path& Path() const { return file_; }

  // Empty while progress reaches the disk; otherwise why it does not, for the log.
  const std::string& NotKeptReason() const { return notKept_; }
  // tell is called once, the first time progress is found not to reach the disk (at once
  // when that was known at load), so the player can be told on screen.
  void OnNotKept(std::function<void()> tell);

 protected:
  bool WriteOut() override;

 private:
  void Load();
  void NoteNotKept(const std::string& why);
  std::filesystem::path file_;
  Log& log_;
  bool inMemoryOnly_ = false;  // the file could not be inspected: nothing is ever written
  std::string notKept_;
  std::function<void()> tellNotKept_;
};

}  // namespace trivium

#pragma once
#include <filesystem>

#include "core/log.h"
#include "core/services/prefs.h"

namespace trivium {

// A JSON file: Save() writes a temp file in the same directory, fsyncs it, renames it
// over the old one and fsyncs the directory. A file that cannot be parsed is moved
// aside (kept as "<name>.corrupt-<n>"), logged, and the store starts from defaults.
class FilePreferenceStore final : public MemoryPreferenceStore {
 public:
  FilePreferenceStore(std::filesystem::path file, Log& log);
  void Save() override;
  const std::filesystem::path& Path() const { return file_; }

 private:
  void Load();
  std::filesystem::path file_;
  Log& log_;
};

}  // namespace trivium

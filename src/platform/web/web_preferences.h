#pragma once
// Preferences in the browser: the same JSON file as on the desktop, in a data directory
// that the page mounts on IndexedDB and loads before the game starts. Every write of the
// file is followed at once by a copy of the directory to IndexedDB, so closing the tab
// right after a save loses nothing that the browser has been handed.
#include "platform/posix/file_preference_store.h"

namespace trivium {

class WebPreferenceStore final : public FilePreferenceStore {
 public:
  using FilePreferenceStore::FilePreferenceStore;

 protected:
  bool WriteOut() override;
};

// Copies the page's IndexedDB-backed directories out now (also what each write does).
void FlushToIndexedDb();

}  // namespace trivium

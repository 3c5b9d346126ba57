/*
 * Writes the preference file, then flushes it to IndexedDB only if that write succeeded.
 */
#include "platform/web/web_preferences.h"

extern "C" void trivium_persist_flush();

namespace trivium {

void FlushToIndexedDb() { trivium_persist_flush(); }

bool WebPreferenceStore::WriteOut() {
  if (!FilePreferenceStore::WriteOut()) return false;
  FlushToIndexedDb();
  return true;
}

}  // namespace trivium

/*
 * Holds one lock-guarded list for the whole process, which Use replaces and Ensure checks before
 * it fetches.
 */
#include "core/lazy_files.h"

#include <mutex>
#include <utility>

namespace trivium {
namespace {

struct Lazy {
  std::mutex lock;
  std::set<std::string> files;
  std::set<std::string> fetched;
  LazyFiles::Fetch fetch;
};

Lazy& State() {
  static Lazy lazy;
  return lazy;
}

}  // namespace

void LazyFiles::Use(std::set<std::string> files, Fetch fetch) {
  Lazy& s = State();
  std::lock_guard guard(s.lock);
  s.files = std::move(files);
  s.fetched.clear();
  s.fetch = std::move(fetch);
}

bool LazyFiles::Listed(const std::string& file) {
  Lazy& s = State();
  std::lock_guard guard(s.lock);
  return s.files.count(file) > 0;
}

void LazyFiles::Ensure(const std::string& file) {
  Lazy& s = State();
  std::lock_guard guard(s.lock);
  if (!s.fetch || !s.files.count(file) || !s.fetched.insert(file).second) return;
  // Runs under the lock, so another thread wanting this file waits until the fetch ends; the
  // callback must not call LazyFiles, whose mutex is not recursive.
  s.fetch(file);
}

}  // namespace trivium

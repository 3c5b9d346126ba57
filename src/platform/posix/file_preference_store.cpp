#include "platform/posix/file_preference_store.h"

#include <cmath>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/posix/flat_preferences.h"
#include "platform/posix/kept_file.h"

namespace trivium {

using nlohmann::json;

FilePreferenceStore::FilePreferenceStore(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(log) {
  Load();
  saved_ = values_;
}

void FilePreferenceStore::Load() {
  Result<FlatPreferences> parsed = MakeError("not read");
  const KeptFileRead read = ReadKeptFile(file_, kMaxPreferenceFileBytes, [&parsed](std::string_view text) {
    parsed = ReadFlatPreferences(text);
    return parsed ? std::string() : parsed.ErrorText();
  });
  switch (read.state) {
    case KeptFileState::Missing: return;  // the first run, everything at its default
    case KeptFileState::Loaded:
      for (const auto& key : parsed->ignored) {
        log_.Warning("preferences: key \"" + key.name + "\" in " + file_.string() + " holds " + key.kind +
                     ", which is not an integer, float or string; ignored");
      }
      values_ = std::move(parsed->values);
      return;
    case KeptFileState::MovedAside:
      // Kept for whoever wants to look at it; the next start finds no store and begins
      // from defaults again.
      log_.Error("preferences: " + file_.string() + " is not a valid preferences file (" + read.problem +
                 "); kept as " + read.aside.string() + ", starting from defaults");
      return;
    case KeptFileState::Unusable:
      // Whatever is there stays untouched: nothing is written over it, and what the player
      // does now lasts until the game quits.
      inMemoryOnly_ = true;
      notKept_ = "the file " + file_.string() + " cannot be used: " + read.problem;
      log_.Error("preferences: " + notKept_ + "; starting from defaults, and progress cannot be saved this time");
      return;
  }
}

void FilePreferenceStore::OnNotKept(std::function<void()> tell) {
  tellNotKept_ = std::move(tell);
  if (!notKept_.empty() && tellNotKept_) tellNotKept_();
}

void FilePreferenceStore::NoteNotKept(const std::string& why) {
  const bool first = notKept_.empty();
  notKept_ = why;
  if (first && tellNotKept_) tellNotKept_();
}

bool FilePreferenceStore::WriteOut() {
  if (inMemoryOnly_) return false;
  json document = json::object();
  for (const auto& [key, value] : values_) {
    if (const auto* i = std::get_if<std::int64_t>(&value)) {
      document[key] = *i;
    } else if (const auto* d = std::get_if<double>(&value)) {
      if (!std::isfinite(*d)) {
        log_.Warning("preferences: \"" + key + "\" is not a finite number; not saved");
        continue;
      }
      document[key] = *d;  // the library writes 1.0, never 1, so it reads back as a float
    } else {
      document[key] = std::get<std::string>(value);
    }
  }
  std::string text = document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
  if (auto written = WriteKeptFile(file_, text); !written) {
    log_.Error("preferences not saved: " + written.ErrorText());
    NoteNotKept(written.ErrorText());
    return false;
  }
  if (!inMemoryOnly_) notKept_.clear();
  return true;
}

}  // namespace trivium

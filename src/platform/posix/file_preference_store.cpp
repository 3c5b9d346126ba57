#include "platform/posix/file_preference_store.h"

#include <cmath>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/posix/atomic_write.h"
#include "platform/posix/flat_preferences.h"
#include "platform/posix/regular_file.h"

namespace trivium {
namespace {

using nlohmann::json;

// Writes text to a temp file beside `file`, makes it durable and renames it into place, so
// a crash at any moment leaves either the old file or the new one, never half of one.
Result<void> WriteDurably(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::path dir = file.parent_path();
  if (dir.empty()) dir = ".";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return MakeError("cannot create " + dir.string() + ": " + ec.message());
  return WriteFileAtomically(file, reinterpret_cast<const std::uint8_t*>(text.data()), text.size(),
                             {.mode = 0600, .durable = true});
}

}  // namespace

FilePreferenceStore::FilePreferenceStore(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(log) {
  Load();
  saved_ = values_;
}

void FilePreferenceStore::Load() {
  std::error_code ec;
  // Not there at all (not even a dangling link): the first run, everything at its default.
  if (std::filesystem::symlink_status(file_, ec).type() == std::filesystem::file_type::not_found) return;

  auto text = ReadRegularFile(file_, kMaxPreferenceFileBytes);
  std::string why;
  if (!text) {
    why = text.ErrorText();
  } else if (auto read = ReadFlatPreferences(text.Value()); !read) {
    why = read.ErrorText();
  } else {
    for (const auto& key : read->ignored) {
      log_.Warning("preferences: key \"" + key.name + "\" in " + file_.string() + " holds " + key.kind +
                   ", which is not an integer, float or string; ignored");
    }
    values_ = std::move(read->values);
    return;
  }
  MoveAside(why);
}

void FilePreferenceStore::MoveAside(const std::string& why) {
  // Keep the damaged file for whoever wants to look at it, and never write over it. Once
  // it is out of the way the next start finds no store and begins from defaults again.
  std::error_code ec;
  std::filesystem::path aside;
  for (int n = 1;; ++n) {
    aside = file_;
    aside += ".corrupt-" + std::to_string(n);
    if (std::filesystem::symlink_status(aside, ec).type() == std::filesystem::file_type::not_found) break;
  }
  std::filesystem::rename(file_, aside, ec);
  if (ec) {
    log_.Error("preferences: " + file_.string() + " is not a valid preferences file (" + why +
               ") and could not be moved aside (" + ec.message() + "); starting from defaults");
  } else {
    log_.Error("preferences: " + file_.string() + " is not a valid preferences file (" + why + "); kept as " +
               aside.string() + ", starting from defaults");
  }
}

bool FilePreferenceStore::WriteOut() {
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
  if (auto written = WriteDurably(file_, text); !written) {
    log_.Error("preferences not saved: " + written.ErrorText());
    return false;
  }
  return true;
}

}  // namespace trivium

#include "core/services/prefs.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace trivium {
namespace {

// A float is kept as the double of its shortest decimal form, so the file reads "0.1"
// rather than "0.100000001490116" and still gives back the very same float.
double FloatToStoredDouble(float value) {
  if (!std::isfinite(value)) return static_cast<double>(value);
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc{}) return static_cast<double>(value);
  double out = 0;
  if (std::from_chars(buffer, end, out).ec != std::errc{}) return static_cast<double>(value);
  return out;
}

}  // namespace

int MemoryPreferenceStore::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const auto* v = std::get_if<std::int64_t>(&it->second);
  if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) return fallback;
  return static_cast<int>(*v);
}

float MemoryPreferenceStore::GetFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const auto* v = std::get_if<double>(&it->second);
  return v ? static_cast<float>(*v) : fallback;
}

std::string MemoryPreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : fallback;
}

void MemoryPreferenceStore::SetInt(const std::string& key, int value) {
  values_[key] = std::int64_t{value};
  pending_ = true;
}

void MemoryPreferenceStore::SetFloat(const std::string& key, float value) {
  values_[key] = FloatToStoredDouble(value);
  pending_ = true;
}

void MemoryPreferenceStore::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
  pending_ = true;
}

void MemoryPreferenceStore::Flush() {
  if (!pending_) return;
  pending_ = false;
  // A write of a value the store already holds (the start-up's rewrite of a setting, say)
  // costs no disk write. One that fails is tried again with the next write or save.
  if (values_ == saved_) return;
  if (!WriteOut()) return;
  ++writes_;
  saved_ = values_;
}

bool MemoryPreferenceStore::HasKey(const std::string& key) const { return values_.count(key) > 0; }

}  // namespace trivium

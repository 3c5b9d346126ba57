#pragma once
// The preference store: integers, floats and strings by key. A read names its default,
// which a missing key or a key stored with another type gives back. Every write is made
// durable promptly: the frame loop flushes the store at the end of each frame, so the writes
// and saves of one frame go out together, and a phone that kills the game in the background
// (it never exits cleanly there) loses nothing the player earned or set.
#include <cstdint>
#include <map>
#include <string>
#include <variant>

#include "core/result.h"

namespace trivium {

using PrefValue = std::variant<std::int64_t, double, std::string>;

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;
  virtual int GetInt(const std::string& key, int fallback) const = 0;
  virtual float GetFloat(const std::string& key, float fallback) const = 0;
  virtual std::string GetString(const std::string& key, const std::string& fallback) const = 0;
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual bool HasKey(const std::string& key) const = 0;
  // An explicit save: the store goes out at the next flush with the rest of the frame's writes.
  virtual void Save() = 0;
  // Writes out what changed since the last flush, in one atomic write; nothing when nothing did.
  virtual void Flush() = 0;
  virtual const std::map<std::string, PrefValue>& All() const = 0;
  // Counts explicit saves, so tests can tell where the game asks for one.
  virtual int SaveCount() const = 0;
};

// Keeps everything in memory; the base of the file store and the store of unit tests.
class MemoryPreferenceStore : public PreferenceStore {
 public:
  int GetInt(const std::string& key, int fallback) const override;
  float GetFloat(const std::string& key, float fallback) const override;
  std::string GetString(const std::string& key, const std::string& fallback) const override;
  void SetInt(const std::string& key, int value) override;
  void SetFloat(const std::string& key, float value) override;
  void SetString(const std::string& key, const std::string& value) override;
  bool HasKey(const std::string& key) const override;
  void Save() override {
    ++saves_;
    pending_ = true;
  }
  void Flush() override;
  const std::map<std::string, PrefValue>& All() const override { return values_; }
  int SaveCount() const override { return saves_; }
  // The values as they were at the last flush that wrote: what a restart (or a kill) would find.
  const std::map<std::string, PrefValue>& Saved() const { return saved_; }
  // Durable writes so far; a frame's writes and saves make at most one.
  int WriteCount() const { return writes_; }

 protected:
  // Puts values_ where a restart finds it; false (logged by the store) when it could not.
  virtual bool WriteOut() { return true; }

  std::map<std::string, PrefValue> values_;
  std::map<std::string, PrefValue> saved_;
  int saves_ = 0;
  int writes_ = 0;
  bool pending_ = false;  // a write or save came since the last flush
};

}  // namespace trivium

/*
 * Parses preference text as a stream of JSON events, without building a tree. The parser calls the
 * reader's handlers, and a false return stops it. Scalars end in Keep or Scalar and containers in
 * Open and Close, which share depth_ so that only direct members of the root reach the result. A
 * refusal leaves its reason in failure, which ReadFlatPreferences turns into the error.
 */
#include "platform/posix/flat_preferences.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace trivium {
namespace {

using nlohmann::json;

// Keeps the values directly inside the root object; skips what lies deeper, and stops
// the parse the moment the text cannot be a preference file.
class FlatReader {
 public:
  FlatPreferences result;
  std::string failure;

  bool null() { return Scalar("null"); }
  bool boolean(bool value) { return Scalar(value ? "true" : "false"); }
  bool number_integer(json::number_integer_t value) { return Keep(std::int64_t{value}); }
  // Non-negative integers arrive here, so 5 is stored as a signed 5, while 9223372036854775808 is
  // ignored rather than wrapped to a negative number.
  bool number_unsigned(json::number_unsigned_t value) {
    if (value > static_cast<json::number_unsigned_t>(std::numeric_limits<std::int64_t>::max())) {
      return Scalar("an integer out of range");
    }
    return Keep(static_cast<std::int64_t>(value));
  }
  bool number_float(json::number_float_t value, const json::string_t&) { return Keep(double{value}); }
  bool string(json::string_t& value) { return Keep(std::move(value)); }
  bool binary(json::binary_t&) { return Scalar("binary data"); }

  bool start_object(std::size_t) { return Open("an object"); }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open("an array"); }
  bool end_array() { return Close(); }

  bool key(json::string_t& name) {
    // In {"a":{"b":1}} only "a" is remembered; "b" arrives at depth 2.
    if (depth_ == 1) key_ = std::move(name);
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const json::exception& error) {
    failure = error.what();
    return false;
  }

 private:
  int depth_ = 0;
  std::string key_;

  bool NotAnObject() {
    failure = "the file is not one JSON object";
    return false;
  }

  bool Keep(PrefValue value) {
    if (depth_ == 0) return NotAnObject();
    if (depth_ == 1) result.values[key_] = std::move(value);
    return true;
  }

  bool Scalar(const char* kind) {
    if (depth_ == 0) return NotAnObject();
    if (depth_ == 1) Ignore(kind);
    return true;
  }

  bool Open(const char* kind) {
    if (depth_ == 0 && std::string_view(kind) != "an object") return NotAnObject();
    // Tested before the increment: the root opens at depth 0 and is not ignored, while a container
    // met at depth 1 is a member's value. The 33rd open container stops the parse.
    if (depth_ == 1) Ignore(kind);
    if (++depth_ > kMaxPreferenceDepth) {
      failure = "values nested deeper than " + std::to_string(kMaxPreferenceDepth) + " levels";
      return false;
    }
    return true;
  }

  bool Close() {
    --depth_;
    return true;
  }

  void Ignore(const char* kind) {
    // {"a":1,"a":[]} therefore ends with no value for "a".
    result.values.erase(key_);  // as with any repeated key, the last one counts
    result.ignored.push_back({key_, kind});
  }
};

}  // namespace

Result<FlatPreferences> ReadFlatPreferences(std::string_view text) {
  FlatReader reader;
  bool parsed = false;
  try {
    // The parse is strict by default, so text after the root object fails too.
    parsed = json::sax_parse(text.begin(), text.end(), &reader);
  } catch (const std::exception& error) {  // the parser reports through the reader; this is a backstop
    return MakeError(error.what());
  }
  if (!parsed) return MakeError(reader.failure.empty() ? "not JSON" : reader.failure);
  return std::move(reader.result);
}

}  // namespace trivium

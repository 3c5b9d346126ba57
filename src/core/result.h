#pragma once
// The engine layer never throws across an interface: a step that can fail hands back
// a Result, and the caller logs it with context and carries on.
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace trivium {

struct Error {
  std::string message;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::move(value)) {}
  Result(Error error) : state_(std::move(error)) {}

  bool Ok() const { return state_.index() == 0; }
  explicit operator bool() const { return Ok(); }
  T& Value() & { return std::get<0>(state_); }
  const T& Value() const& { return std::get<0>(state_); }
  T&& Value() && { return std::get<0>(std::move(state_)); }
  T* operator->() { return &Value(); }
  const T* operator->() const { return &Value(); }
  T& operator*() & { return Value(); }
  const std::string& ErrorText() const { return std::get<1>(state_).message; }

 private:
  std::variant<T, Error> state_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)) {}
  bool Ok() const { return !error_; }
  explicit operator bool() const { return Ok(); }
  const std::string& ErrorText() const { return error_->message; }

 private:
  std::optional<Error> error_;
};

inline Error MakeError(std::string message) { return Error{std::move(message)}; }

}  // namespace trivium

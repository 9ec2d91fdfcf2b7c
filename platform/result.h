// What a call of the platform layer that can fail returns: its value, or
// the reason it failed, in words (files.h describes the convention).
#pragma once

#include <optional>
#include <string>
#include <utility>

// The value of a call that gives nothing but its success.
struct Done {};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}
  static Result failure(std::string reason) {
    Result result;
    result.reason_ = std::move(reason);
    return result;
  }

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  T& operator*() { return *value_; }
  T* operator->() { return &*value_; }
  // Why it failed; empty if it did not.
  const std::string& reason() const { return reason_; }

 private:
  Result() = default;
  std::optional<T> value_;
  std::string reason_;
};

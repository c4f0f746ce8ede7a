// An open file as the system knows it: a descriptor on POSIX, a HANDLE on
// Windows. Both fit in an integer the size of a pointer, and both systems
// use -1 for none (INVALID_HANDLE_VALUE is -1 too), so one small value
// carries either through the neutral headers; only platform/ looks inside.
#pragma once

#include <cstdint>

class native_file {
 public:
  constexpr native_file() = default;
  constexpr explicit native_file(std::intptr_t value) : value_(value < 0 ? -1 : value) {}

  constexpr bool valid() const { return value_ != -1; }
  constexpr std::intptr_t value() const { return value_; }

  constexpr bool operator==(native_file other) const { return value_ == other.value_; }
  constexpr bool operator!=(native_file other) const { return value_ != other.value_; }

 private:
  std::intptr_t value_ = -1;
};

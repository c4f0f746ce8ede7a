#include "platform/runtime_errors.h"

#include <cstring>

const char* runtime_error_text(int number) {
  // The Windows C runtime names the numbers it knows and calls every other
  // one "Unknown error"; it never gives null.
  const char* text = std::strerror(number);
  return text != nullptr ? text : "Unknown error";
}

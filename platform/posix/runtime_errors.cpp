#include "platform/runtime_errors.h"

#include <cstring>

const char* runtime_error_text(int number) {
  // strerror never returns null on glibc; it names unknown numbers itself.
  const char* text = std::strerror(number);
  return text != nullptr ? text : "Unknown error";
}

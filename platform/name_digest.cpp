#include "platform/name_digest.h"

#include <cstdio>

std::string name_digest(const std::string& text) {
  unsigned long long hash = 1469598103934665603ull;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", hash);
  return digits;
}

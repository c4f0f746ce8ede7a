// The part of instance_lock that every system shares: the lock file's name.
#include "platform/instance_lock.h"

#include <cstdio>

// FNV-1a: a short, stable file name for any name, whatever characters the
// name holds.
std::string instance_lock::lock_file_name(const std::string& name) {
  unsigned long long hash = 1469598103934665603ull;
  for (unsigned char c : name) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  char text[22];
  std::snprintf(text, sizeof text, "%016llx.lock", hash);
  return text;
}

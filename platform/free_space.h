// The room left on the file system that would hold a path, for a check
// before anything is copied.
#pragma once

#include <cstdint>
#include <string>

struct file_system_room {
  bool known = false;           // false when no folder along the path could be looked at
  std::uint64_t device = 0;     // tells file systems apart
  std::uint64_t available = 0;  // bytes an unprivileged writer may still use
  std::string folder;           // the existing folder looked at
};

// The file system of path, found at the nearest folder along it that
// exists (the path itself need not be there yet).
file_system_room room_for(const std::string& path);

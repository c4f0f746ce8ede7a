// The parts of append_only_file that every system shares.
#include "platform/append_only_file.h"

#include <cerrno>

append_only_file::~append_only_file() { close(); }

bool append_only_file::create(const char* path) {
  close();
  if (path == nullptr) {
    errno = EINVAL;
    return false;
  }
  size_ = 0;
  return create_new(path);
}

#include "platform/file_tail.h"

#include <cerrno>
#include <utility>

#include "platform/windows/handle.h"
#include "platform/windows/windows_calls.h"

// On Windows the bytes are always held in memory: a file kept open here
// would stand in the way of the save that replaces it (a file cannot be
// renamed over while it is open, unless every opener allowed it), and the
// loaded stream's opener did not.

bool file_tail::keep(std::FILE* stream) {
  clear();
  return hold_rest(stream);
}

void file_tail::clear() {
  offset_ = 0;
  size_ = 0;
  held_.clear();
  held_.shrink_to_fit();
}

bool file_tail::copy_to(native_file out) const {
  return write_fully(handle_of(out), held_.data(), held_.size()) == held_.size();
}

bool file_tail::read(std::string& bytes) const {
  bytes = held_;
  return true;
}

bool file_tail::kept_in(native_file) const { return false; }

bool file_tail::hold() { return true; }

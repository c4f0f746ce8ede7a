// The parts of in_place_file that every system shares.
#include "platform/in_place_file.h"

#include <cerrno>

in_place_file::~in_place_file() {
  if (stream_ != nullptr) std::fclose(stream_);
}

bool in_place_file::append(const file_tail& tail) {
  if (stream_ == nullptr) {
    errno = EBADF;
    return false;
  }
  if (std::fflush(stream_) != 0 || std::ferror(stream_)) return false;
  return tail.copy_to(file_);
}

bool in_place_file::commit() {
  if (stream_ == nullptr) {
    errno = EBADF;
    return false;
  }
  std::FILE* stream = stream_;
  stream_ = nullptr;
  bool written = std::fflush(stream) == 0 && end_and_sync();
  int cause = errno;
  if (written) committed_ = identity_of_handle(file_);
  if (std::fclose(stream) != 0 && written) {
    written = false;
    cause = errno;
  }
  errno = cause;
  return written;
}

void in_place_file::close() {
  if (stream_ == nullptr) return;
  const int cause = errno;
  std::fclose(stream_);
  stream_ = nullptr;
  errno = cause;
}

bool in_place_file::begin_open(const char* target) {
  if (stream_ != nullptr) {
    std::fclose(stream_);
    stream_ = nullptr;
  }
  if (target == nullptr) {
    errno = EINVAL;
    return false;
  }
  return true;
}

#include "platform/in_place_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system_calls.h"
#include "platform/system_stream.h"

in_place_file::~in_place_file() {
  if (stream_ != nullptr) std::fclose(stream_);
}

std::FILE* in_place_file::open(const char* target) {
  if (stream_ != nullptr) {
    std::fclose(stream_);
    stream_ = nullptr;
  }
  if (target == nullptr) {
    errno = EINVAL;
    return nullptr;
  }
  int fd = system_calls.open(target, O_WRONLY | O_NOCTTY | O_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  struct stat info {};
  if (system_calls.fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    int cause = S_ISREG(info.st_mode) ? errno : EINVAL;
    system_calls.close(fd);
    errno = cause;
    return nullptr;
  }
  stream_ = writing_stream(fd);
  fd_ = fd;
  if (stream_ == nullptr) {
    int cause = errno;
    system_calls.close(fd);
    errno = cause;
  }
  return stream_;
}

bool in_place_file::append(const file_tail& tail) {
  if (stream_ == nullptr) {
    errno = EBADF;
    return false;
  }
  if (std::fflush(stream_) != 0 || std::ferror(stream_)) return false;
  return tail.copy_to(fd_);
}

bool in_place_file::commit() {
  if (stream_ == nullptr) {
    errno = EBADF;
    return false;
  }
  std::FILE* stream = stream_;
  stream_ = nullptr;
  bool written = std::fflush(stream) == 0;
  const int fd = fd_;
  if (written) {
    // The old content may have been longer than the new; every byte went
    // through the descriptor from its start, so its offset is the new end.
    const off_t end = lseek(fd, 0, SEEK_CUR);
    written = end >= 0 && system_calls.ftruncate(fd, end) == 0 &&
              system_calls.fsync(fd) == 0;
  }
  int cause = errno;
  if (written) committed_ = identity_of_descriptor(fd);
  if (std::fclose(stream) != 0 && written) {
    written = false;
    cause = errno;
  }
  errno = cause;
  return written;
}

bool no_room_beside(int cause) {
  return cause == EACCES || cause == EPERM || cause == ENOSPC || cause == EDQUOT;
}

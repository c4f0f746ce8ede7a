#include "platform/in_place_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
  int fd = ::open(target, O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    int cause = S_ISREG(info.st_mode) ? errno : EINVAL;
    close(fd);
    errno = cause;
    return nullptr;
  }
  stream_ = fdopen(fd, "wb");
  if (stream_ == nullptr) {
    int cause = errno;
    close(fd);
    errno = cause;
  }
  return stream_;
}

bool in_place_file::commit() {
  if (stream_ == nullptr) {
    errno = EBADF;
    return false;
  }
  std::FILE* stream = stream_;
  stream_ = nullptr;
  bool written = std::fflush(stream) == 0;
  const int fd = fileno(stream);
  if (written) {
    // The old content may have been longer than the new.
    const long end = std::ftell(stream);
    written = end >= 0 && ftruncate(fd, static_cast<off_t>(end)) == 0 && fsync(fd) == 0;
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

#include "platform/in_place_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/descriptor.h"
#include "platform/posix/posix_calls.h"
#include "platform/system_stream.h"

std::FILE* in_place_file::open(const char* target) {
  if (!begin_open(target)) return nullptr;
  int fd = posix_calls.open(target, O_WRONLY | O_NOCTTY | O_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  struct stat info {};
  if (posix_calls.fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    int cause = S_ISREG(info.st_mode) ? errno : EINVAL;
    posix_calls.close(fd);
    errno = cause;
    return nullptr;
  }
  stream_ = writing_stream(handle_of(fd));
  file_ = handle_of(fd);
  return stream_;
}

bool in_place_file::end_and_sync() {
  // The old content may have been longer than the new; every byte went
  // through the descriptor from its start, so its offset is the new end.
  const int fd = descriptor_of(file_);
  const off_t end = lseek(fd, 0, SEEK_CUR);
  return end >= 0 && posix_calls.ftruncate(fd, end) == 0 && posix_calls.fsync(fd) == 0;
}

bool no_room_beside(int cause) {
  return cause == EACCES || cause == EPERM || cause == ENOSPC || cause == EDQUOT;
}

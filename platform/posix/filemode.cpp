#include "platform/filemode.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/posix_calls.h"

bool make_executable(const char* path) {
  struct stat info {};
  if (path == nullptr || posix_calls.stat(path, &info) != 0) return false;
  mode_t mode = info.st_mode & 07777;
  // Each read bit gets the run bit beside it: r-- becomes r-x.
  mode |= (mode & (S_IRUSR | S_IRGRP | S_IROTH)) >> 2;
  return posix_calls.chmod(path, mode) == 0;
}

bool may_read_file(const char* path) {
  // The effective ids decide, as they do for an open.
  return path != nullptr && posix_calls.faccessat(AT_FDCWD, path, R_OK, AT_EACCESS) == 0;
}

bool may_write_file(const char* path) {
  return path != nullptr && posix_calls.faccessat(AT_FDCWD, path, W_OK, AT_EACCESS) == 0;
}

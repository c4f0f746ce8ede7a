#include "platform/file_size.h"

#include <sys/stat.h>

#include "platform/posix/posix_calls.h"

long long stream_file_size(std::FILE* stream) {
  struct stat info {};
  if (stream == nullptr || posix_calls.fstat(fileno(stream), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  return static_cast<long long>(info.st_size);
}

file_presence probe_file(const char* path) {
  struct stat info {};
  if (path == nullptr || posix_calls.lstat(path, &info) != 0) return {};
  // A link is looked through for what it points at; the caller learns that
  // the name is one, since what it points at is no file of the name's own.
  const bool link = S_ISLNK(info.st_mode);
  if (link && posix_calls.stat(path, &info) != 0) return {false, -1, true};
  if (S_ISDIR(info.st_mode)) return {false, -1, link, true};
  return {true, S_ISREG(info.st_mode) ? static_cast<long long>(info.st_size) : -1, link};
}

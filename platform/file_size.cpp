#include "platform/file_size.h"

#include <sys/stat.h>

long long stream_file_size(std::FILE* stream) {
  struct stat info {};
  if (stream == nullptr || fstat(fileno(stream), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  return static_cast<long long>(info.st_size);
}

file_presence probe_file(const char* path) {
  struct stat info {};
  if (path == nullptr || stat(path, &info) != 0 || S_ISDIR(info.st_mode)) return {};
  return {true, S_ISREG(info.st_mode) ? static_cast<long long>(info.st_size) : -1};
}

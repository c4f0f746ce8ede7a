#include "platform/stdio_file.h"

#include <sys/types.h>

std::FILE* open_stream(const char* path, const char* mode) {
  // POSIX streams never turn line ends, whatever the mode says.
  return std::fopen(path, mode);
}

long long stream_length(std::FILE* stream) {
  off_t position = ftello(stream);
  if (position < 0 || fseeko(stream, 0, SEEK_END) != 0) return -1;
  off_t length = ftello(stream);
  if (fseeko(stream, position, SEEK_SET) != 0) return -1;
  return static_cast<long long>(length);
}

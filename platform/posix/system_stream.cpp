#include "platform/system_stream.h"

#include <cerrno>

#include "platform/posix/descriptor.h"
#include "platform/posix/posix_calls.h"

namespace {

// The cookie is the descriptor itself.
int descriptor_of(void* cookie) { return static_cast<int>(reinterpret_cast<long>(cookie)); }

// Writes all of data or fails: the stream takes a short count as an error.
// A stream's write gives 0, never -1, for an error: a negative count would
// be added to what the stream believes written.
ssize_t write_through(void* cookie, const char* data, std::size_t size) {
  return static_cast<ssize_t>(write_fully(descriptor_of(cookie), data, size));
}

int close_through(void* cookie) { return posix_calls.close(descriptor_of(cookie)); }

}  // namespace

std::FILE* writing_stream(native_file file) {
  const int fd = descriptor_of(file);
  cookie_io_functions_t functions{};
  functions.write = write_through;
  functions.close = close_through;
  std::FILE* stream = fopencookie(reinterpret_cast<void*>(static_cast<long>(fd)), "w", functions);
  if (stream == nullptr) {
    const int cause = errno;
    posix_calls.close(fd);
    errno = cause;
  }
  return stream;
}

#include "platform/system_stream.h"

#include <cerrno>
#include <fcntl.h>
#include <io.h>

#include "platform/windows/handle.h"

// The C runtime has no stream of one's own functions (no fopencookie), so
// the stream's writes go to WriteFile by the runtime, not through the table
// of Windows calls: a test fails them at the flush and the rename that
// follow. Binary, so that no line end is changed on the way.
std::FILE* writing_stream(native_file file) {
  const int fd = _open_osfhandle(file.value(), _O_BINARY | _O_WRONLY);
  if (fd < 0) {
    CloseHandle(handle_of(file));
    return nullptr;
  }
  // From here the runtime's descriptor owns the handle.
  std::FILE* stream = _fdopen(fd, "wb");
  if (stream == nullptr) {
    const int cause = errno;
    _close(fd);
    errno = cause;
  }
  return stream;
}

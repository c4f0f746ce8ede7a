#include "platform/stdio_file.h"

#include <cerrno>
#include <string>
#include <windows.h>

#include "platform/windows/wide_text.h"

std::FILE* open_stream(const char* path, const char* mode) {
  if (path == nullptr || mode == nullptr) {
    errno = EINVAL;
    return nullptr;
  }
  // Binary always: the bytes written are the bytes on disk, as on Linux.
  std::string binary;
  for (const char* at = mode; *at != '\0'; ++at)
    if (*at != 't' && *at != 'b') binary += *at;
  binary += 'b';
  std::FILE* stream = _wfopen(to_wide_path(path).c_str(), to_wide(binary).c_str());
  // The runtime refuses a folder with "access denied"; the callers tell a
  // folder by the same number as on Linux.
  if (stream == nullptr && errno == EACCES) {
    DWORD attributes = GetFileAttributesW(to_wide_path(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
      errno = EISDIR;
  }
  return stream;
}

long long stream_length(std::FILE* stream) {
  long long position = _ftelli64(stream);
  if (position < 0 || _fseeki64(stream, 0, SEEK_END) != 0) return -1;
  long long length = _ftelli64(stream);
  if (_fseeki64(stream, position, SEEK_SET) != 0) return -1;
  return length;
}

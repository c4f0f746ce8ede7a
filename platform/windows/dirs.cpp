#include "platform/dirs.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <windows.h>

#include "platform/windows/wide_text.h"

namespace {

// The attributes of path; on failure errno tells why, as lstat's does.
DWORD attributes_of(const char* path) {
  if (path == nullptr || *path == '\0') {
    errno = ENOENT;
    return INVALID_FILE_ATTRIBUTES;
  }
  const DWORD attributes = GetFileAttributesW(to_wide_path(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) errno = errno_from_windows_error(GetLastError());
  return attributes;
}

}  // namespace

bool is_path_separator(char c) { return c == '/' || c == '\\'; }

std::string path_root(const std::string& path) {
  if (path.size() >= 2 && is_path_separator(path[0]) && is_path_separator(path[1]))
    return path.substr(0, 2);
  if (path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
      is_path_separator(path[2]))
    return path.substr(0, 3);
  return "";
}

bool get_current_dir(char* buffer, std::size_t size) {
  if (buffer == nullptr || size == 0) return false;
  DWORD length = GetCurrentDirectoryW(0, nullptr);
  if (length == 0) return false;
  std::wstring wide(length, L'\0');
  length = GetCurrentDirectoryW(length, wide.data());
  if (length == 0 || length >= wide.size()) return false;
  wide.resize(length);
  std::string text = to_utf8(wide);
  if (text.size() + 1 > size) return false;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return true;
}

bool set_current_dir(const char* path) {
  return path != nullptr && SetCurrentDirectoryW(to_wide(path).c_str()) != 0;
}

std::string absolute_path(const std::string& path) {
  if (path.empty()) return path;
  std::wstring wide = to_wide(path);
  DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (length == 0) return path;
  std::wstring full(length, L'\0');
  length = GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
  if (length == 0 || length >= full.size()) return path;
  full.resize(length);
  return to_utf8(full);
}

bool name_taken(const char* path) {
  // A link's own attributes: a link that points nowhere still takes its name.
  return attributes_of(path) != INVALID_FILE_ATTRIBUTES;
}

bool is_directory(const char* path) {
  DWORD attributes = attributes_of(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool is_enterable_directory(const char* path) {
  // Every user may pass through a folder on Windows (the right to bypass
  // traverse checking is everyone's by default): a folder that is there
  // can be made the current one.
  return is_directory(path);
}

int make_directory(const char* path) {
  if (path == nullptr) return EINVAL;
  // Windows gives no error of its own for this that Wine shows.
  if (has_overlong_name(path)) return ENAMETOOLONG;
  if (CreateDirectoryW(to_wide_path(path).c_str(), nullptr)) return 0;
  return errno_from_windows_error(GetLastError());
}

std::FILE* create_new_file(const char* path, bool read_too) {
  if (path == nullptr) {
    errno = EINVAL;
    return nullptr;
  }
  // CREATE_NEW refuses any entry at path; with FILE_FLAG_OPEN_REPARSE_POINT
  // a link there is the entry itself, never followed.
  DWORD access = GENERIC_WRITE | (read_too ? GENERIC_READ : 0);
  HANDLE handle = CreateFileW(to_wide_path(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_DELETE,
                              nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = errno_from_windows_error(GetLastError());
    return nullptr;
  }
  // Binary mode: the bytes written are the bytes on disk, as on Linux.
  int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle),
                           (read_too ? _O_RDWR : _O_WRONLY) | _O_BINARY);
  std::FILE* stream = fd < 0 ? nullptr : _fdopen(fd, read_too ? "w+b" : "wb");
  if (stream == nullptr) {
    int cause = errno != 0 ? errno : EIO;
    // The empty file just made goes again.
    if (fd >= 0)
      _close(fd);
    else
      CloseHandle(handle);
    DeleteFileW(to_wide_path(path).c_str());
    errno = cause;
  }
  return stream;
}

#include "platform/file_size.h"

#include <windows.h>

#include "platform/dirs.h"
#include "platform/windows/handle.h"
#include "platform/windows/wide_text.h"

namespace {

long long size_of(const WIN32_FILE_ATTRIBUTE_DATA& data) {
  return static_cast<long long>((static_cast<unsigned long long>(data.nFileSizeHigh) << 32) |
                                data.nFileSizeLow);
}

// Whether path names a device or a pipe rather than an entry of a folder:
// the system's full form of such a name is in the device namespace
// (\\.\pipe\..., and \\.\NUL for a reserved name such as NUL or CON in
// any folder). \\.\C:\... is a disk's own path.
bool in_device_namespace(const char* path) {
  const std::string full = absolute_path(path);
  if (full.size() < 5 || full.compare(0, 4, "\\\\.\\") != 0) return false;
  return !(full.size() >= 6 && full[5] == ':');
}

}  // namespace

long long stream_file_size(std::FILE* stream) {
  if (stream == nullptr) return -1;
  HANDLE file = handle_of_stream(stream);
  if (file == INVALID_HANDLE_VALUE || GetFileType(file) != FILE_TYPE_DISK) return -1;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return -1;
  return static_cast<long long>((static_cast<unsigned long long>(info.nFileSizeHigh) << 32) |
                                info.nFileSizeLow);
}

file_presence probe_file(const char* path) {
  file_presence presence;
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (path == nullptr) return presence;
  // A pipe or a device is looked at no further: opening a pipe takes its
  // only connection, and a read of it would wait for its writer.
  if (in_device_namespace(path)) {
    presence.exists = true;
    return presence;
  }
  if (!GetFileAttributesExW(to_wide_path(path).c_str(), GetFileExInfoStandard, &data))
    return presence;
  presence.link = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  if (presence.link) {
    // The attributes are the link's own: the file it points at is opened
    // to tell whether it is there and how large.
    HANDLE file = CreateFileW(to_wide_path(path).c_str(), 0,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return presence;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool read = GetFileInformationByHandle(file, &info) != 0;
    CloseHandle(file);
    if (!read) return presence;
    data.dwFileAttributes = info.dwFileAttributes;
    data.nFileSizeHigh = info.nFileSizeHigh;
    data.nFileSizeLow = info.nFileSizeLow;
  }
  if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    presence.folder = true;
    return presence;
  }
  presence.exists = true;
  // Every entry of a folder has a size.
  presence.size = size_of(data);
  return presence;
}

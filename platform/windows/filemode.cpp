#include "platform/filemode.h"

#include <windows.h>

#include "platform/windows/wide_text.h"
#include "platform/windows/windows_calls.h"

namespace {

// Windows tells a right only by opening for it; every sharing is allowed,
// so that another program's open handle does not read as a missing right.
bool may_open(const char* path, DWORD access) {
  if (path == nullptr) return false;
  HANDLE file = windows_calls.create_file(to_wide_path(path).c_str(), access,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  windows_calls.close_handle(file);
  return true;
}

}  // namespace

// Windows runs a file by its extension and has no run bit: a file that is
// there is as runnable as it will get.
bool make_executable(const char* path) {
  if (path == nullptr) return false;
  const DWORD attributes = GetFileAttributesW(to_wide_path(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool may_read_file(const char* path) { return may_open(path, GENERIC_READ); }

bool may_write_file(const char* path) { return may_open(path, GENERIC_WRITE); }

#include "platform/in_place_file.h"

#include <cerrno>
#include <windows.h>

#include "platform/system_stream.h"
#include "platform/windows/handle.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/windows_calls.h"

std::FILE* in_place_file::open(const char* target) {
  if (!begin_open(target)) return nullptr;
  HANDLE file = windows_calls.create_file(to_wide_path(target).c_str(), GENERIC_WRITE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    set_errno_from_last_error();
    return nullptr;
  }
  if (GetFileType(file) != FILE_TYPE_DISK) {
    windows_calls.close_handle(file);
    errno = EINVAL;
    return nullptr;
  }
  file_ = native_of(file);
  stream_ = writing_stream(file_);
  return stream_;
}

bool in_place_file::end_and_sync() {
  // Every byte went through the handle from its start, so its position is
  // the new end: the old content may have been longer.
  HANDLE file = handle_of(file_);
  if (windows_calls.set_end_of_file(file) && windows_calls.flush_file_buffers(file)) return true;
  set_errno_from_last_error();
  return false;
}

bool no_room_beside(int cause) { return cause == EACCES || cause == EPERM || cause == ENOSPC; }

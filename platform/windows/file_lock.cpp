#include "platform/file_lock.h"

#include <cerrno>
#include <windows.h>

#include "platform/file_identity.h"
#include "platform/windows/handle.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/windows_calls.h"

namespace {

// Windows' locks are mandatory: a locked byte cannot be read through any
// other handle, the holder's own included. The lock therefore takes one
// byte far beyond any savegame's end, which no read reaches; every holder
// asks for the same byte, so the lock is still exclusive among them.
constexpr DWORD LOCK_OFFSET_HIGH = 0x7fffffff;
constexpr DWORD LOCK_OFFSET_LOW = 0xfffffffe;

}  // namespace

file_lock::~file_lock() { release(); }

bool file_lock::lock(const char* path) { return take(path, true); }

bool file_lock::try_lock(const char* path) { return take(path, false); }

bool file_lock::take(const char* path, bool wait) {
  release();
  if (path == nullptr) {
    errno = EINVAL;
    return false;
  }
  const std::wstring wide = to_wide_path(path);
  for (;;) {
    // Every sharing allowed, the right to delete too: a save renames its
    // new file over this one while the lock is held.
    HANDLE file = windows_calls.create_file(wide.c_str(), GENERIC_READ,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      set_errno_from_last_error();
      return false;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(file) != FILE_TYPE_DISK ||
        (GetFileInformationByHandle(file, &info) &&
         (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)) {
      // No regular file: nothing a save replaces, so no lock.
      windows_calls.close_handle(file);
      return true;
    }
    OVERLAPPED at{};
    at.Offset = LOCK_OFFSET_LOW;
    at.OffsetHigh = LOCK_OFFSET_HIGH;
    const DWORD flags = LOCKFILE_EXCLUSIVE_LOCK | (wait ? 0 : LOCKFILE_FAIL_IMMEDIATELY);
    if (!windows_calls.lock_file(file, flags, 0, 1, 0, &at)) {
      const DWORD error = GetLastError();
      windows_calls.close_handle(file);
      if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING)
        errno = EWOULDBLOCK;
      else
        errno = errno_from_windows_error(error);
      return false;
    }
    // The holder before us may have put a new file in this one's place.
    file_identity held = identity_of_handle(native_of(file));
    if (held.known && held.same_file(identity_of_path(path))) {
      file_ = native_of(file);
      return true;
    }
    windows_calls.close_handle(file);
  }
}

void file_lock::release() {
  if (!file_.valid()) return;
  // Closing the handle releases its lock.
  windows_calls.close_handle(handle_of(file_));
  file_ = native_file();
}

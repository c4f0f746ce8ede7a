#include "platform/file_lock.h"

#include <cerrno>
#include <windows.h>

#include "platform/file_size.h"
#include "platform/name_digest.h"
#include "platform/windows/handle.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/windows_calls.h"

// On Windows the lock cannot stay on the file itself: a save renames its
// new file over the old one, which Windows refuses while any handle on the
// old one is open. The lock is therefore taken, by LockFileEx, on a lock
// file of its own in the user's temporary folder, named after the file's
// final path (links resolved, case folded, as Windows compares names). So
// the lock belongs to the name: a holder that waited while a save replaced
// the file reads the latest file once it has the lock, as on Linux.

namespace {

enum class looked { failed, not_regular, regular };

// Opens path to see what it is: a regular file gives its final path,
// upper-cased, in name; one that cannot be opened fails with errno set.
looked look_at(const std::wstring& path, std::wstring& name) {
  HANDLE file = windows_calls.create_file(path.c_str(), 0,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    set_errno_from_last_error();
    return looked::failed;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  const bool regular = GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) &&
                       (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  name.assign(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetFinalPathNameByHandleW(file, name.data(), static_cast<DWORD>(name.size()), FILE_NAME_NORMALIZED);
    if (length == 0) {
      name = path;  // the name as given still names the file
      break;
    }
    if (length < name.size()) {
      name.resize(length);
      break;
    }
    name.resize(length + 1);
  }
  CharUpperBuffW(name.data(), static_cast<DWORD>(name.size()));
  windows_calls.close_handle(file);
  return regular ? looked::regular : looked::not_regular;
}

std::wstring lock_file_for(const std::wstring& name) {
  wchar_t folder[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  const std::wstring base = length == 0 || length > MAX_PATH ? std::wstring(L".\\") : std::wstring(folder, length);
  return base + L"kestrel-" + to_wide(name_digest(to_utf8(name))) + L".lock";
}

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
  // A pipe or a device is not opened to be looked at: that would take a
  // pipe's connection, and a console refuses an open without access.
  const file_presence presence = probe_file(path);
  if (presence.exists && presence.size < 0) return true;  // nothing a save replaces, so no lock
  std::wstring name;
  switch (look_at(to_wide_path(path), name)) {
    case looked::failed:
      return false;
    case looked::not_regular:
      return true;  // nothing a save replaces, so no lock
    case looked::regular:
      break;
  }
  HANDLE file = windows_calls.create_file(lock_file_for(name).c_str(), GENERIC_READ | GENERIC_WRITE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    set_errno_from_last_error();
    return false;
  }
  OVERLAPPED at{};
  const DWORD flags = LOCKFILE_EXCLUSIVE_LOCK | (wait ? 0 : LOCKFILE_FAIL_IMMEDIATELY);
  if (!windows_calls.lock_file(file, flags, 0, 1, 0, &at)) {
    const DWORD error = GetLastError();
    windows_calls.close_handle(file);
    errno = error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? EWOULDBLOCK
                                                                        : errno_from_windows_error(error);
    return false;
  }
  file_ = native_of(file);
  return true;
}

void file_lock::release() {
  if (!file_.valid()) return;
  // Closing the handle releases its lock.
  windows_calls.close_handle(handle_of(file_));
  file_ = native_file();
}

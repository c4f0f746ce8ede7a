#include "platform/append_only_file.h"

#include <cerrno>
#include <windows.h>

#include "platform/unnamed_file.h"
#include "platform/windows/handle.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/windows_calls.h"

bool append_only_file::create_new(const char* path) {
  // CREATE_NEW refuses any entry at path, a link too, without following it.
  HANDLE file = windows_calls.create_file(to_wide_path(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                          nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    set_errno_from_last_error();
    return false;
  }
  file_ = native_of(file);
  return true;
}

bool append_only_file::create(const char* path, const std::string& first, bool& unwritten) {
  // Windows has no file without a name: first goes into a temporary beside
  // path, which takes path's name only once it holds first whole, so that a
  // process killed on the way leaves no file without it (a temporary at
  // most, which goes with the folder the program made).
  unwritten = false;
  close();
  if (path == nullptr) {
    errno = EINVAL;
    return false;
  }
  std::string temporary;
  native_file made = open_file_beside(path, temporary);
  if (!made.valid()) return false;
  const std::wstring wide_temporary = to_wide_path(temporary);
  const bool written = write_fully(handle_of(made), first.data(), first.size()) == first.size();
  int cause = errno;
  windows_calls.close_handle(handle_of(made));
  // MoveFileExW without MOVEFILE_REPLACE_EXISTING leaves an entry at path as
  // it is.
  const bool named = written && windows_calls.move_file(wide_temporary.c_str(), to_wide_path(path).c_str(),
                                                        MOVEFILE_WRITE_THROUGH);
  if (written && !named) {
    cause = GetLastError() == ERROR_ALREADY_EXISTS ? EEXIST : errno_from_windows_error(GetLastError());
  }
  if (!named) {
    windows_calls.delete_file(wide_temporary.c_str());
    unwritten = !written;
    errno = cause;
    return false;
  }
  HANDLE file = windows_calls.create_file(to_wide_path(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  LARGE_INTEGER end{};
  if (file == INVALID_HANDLE_VALUE || !SetFilePointerEx(file, end, nullptr, FILE_END)) {
    // A file that cannot be written on is no file made: it goes again.
    set_errno_from_last_error();
    cause = errno;
    if (file != INVALID_HANDLE_VALUE) windows_calls.close_handle(file);
    windows_calls.delete_file(to_wide_path(path).c_str());
    errno = cause;
    return false;
  }
  file_ = native_of(file);
  size_ = static_cast<long long>(first.size());
  return true;
}

bool append_only_file::sync() {
  if (!file_.valid()) {
    errno = EBADF;
    return false;
  }
  if (windows_calls.flush_file_buffers(handle_of(file_))) return true;
  set_errno_from_last_error();
  return false;
}

bool append_only_file::append(const std::string& text) {
  if (!file_.valid()) {
    errno = EBADF;
    return false;
  }
  HANDLE file = handle_of(file_);
  const std::size_t done = write_fully(file, text.data(), text.size());
  if (done < text.size()) {
    const int cause = errno;
    // A piece cut short would be read back as an entry of its own; the
    // next piece starts where the whole ones end.
    LARGE_INTEGER end{};
    end.QuadPart = size_;
    if (done > 0 && SetFilePointerEx(file, end, nullptr, FILE_BEGIN))
      windows_calls.set_end_of_file(file);
    errno = cause;
    return false;
  }
  size_ += static_cast<long long>(done);
  return true;
}

void append_only_file::close() {
  if (!file_.valid()) return;
  windows_calls.close_handle(handle_of(file_));
  file_ = native_file();
}

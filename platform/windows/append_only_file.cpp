#include "platform/append_only_file.h"

#include <cerrno>
#include <windows.h>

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
  // Windows has no file without a name: the file is made, then first put in.
  unwritten = false;
  if (!create(path)) return false;
  if (append(first)) return true;
  const int cause = errno;
  unwritten = true;
  close();
  windows_calls.delete_file(to_wide_path(path).c_str());
  errno = cause;
  return false;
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

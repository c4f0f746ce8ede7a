#include "platform/windows/windows_calls.h"

#include <algorithm>
#include <cerrno>

#include "platform/windows/piecewise_copy.h"
#include "platform/windows/wide_text.h"

namespace {

// Constant, so that the table is set before any static initialiser calls
// through it.
constexpr windows_call_table system_functions() {
  windows_call_table table{};
  table.create_file = ::CreateFileW;
  table.close_handle = ::CloseHandle;
  table.read_file = ::ReadFile;
  table.write_file = ::WriteFile;
  table.flush_file_buffers = ::FlushFileBuffers;
  table.set_end_of_file = ::SetEndOfFile;
  table.move_file = ::MoveFileExW;
  table.lock_file = ::LockFileEx;
  table.copy_file = copy_file_telling_progress;
  table.create_directory = ::CreateDirectoryW;
  table.delete_file = ::DeleteFileW;
  table.remove_directory = ::RemoveDirectoryW;
  table.query_registry_value = ::RegQueryValueExW;
  table.create_registry_key = ::RegCreateKeyExW;
  table.set_registry_value = ::RegSetValueExW;
  table.delete_registry_tree = ::RegDeleteTreeW;
  table.delete_registry_key = ::RegDeleteKeyW;
  table.find_first_file = ::FindFirstFileExW;
  table.find_next_file = ::FindNextFileW;
  return table;
}

const windows_call_table ORIGINAL = system_functions();

}  // namespace

windows_call_table windows_calls = ORIGINAL;

const windows_call_table& original_windows_calls() { return ORIGINAL; }

void set_windows_calls(const windows_call_table& table) { windows_calls = table; }

void restore_windows_calls() { set_windows_calls(ORIGINAL); }

void set_errno_from_last_error() {
  const int number = errno_from_windows_error(GetLastError());
  errno = number != 0 ? number : EIO;
}

std::size_t write_fully(HANDLE file, const void* data, std::size_t size) {
  const char* bytes = static_cast<const char*>(data);
  std::size_t done = 0;
  while (done < size) {
    // One call takes at most a DWORD's worth; a piece of 1 GB keeps it clear.
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(size - done, std::size_t{1} << 30));
    DWORD written = 0;
    if (!windows_calls.write_file(file, bytes + done, piece, &written, nullptr)) {
      set_errno_from_last_error();
      break;
    }
    if (written == 0) {
      errno = EIO;
      break;
    }
    done += written;
  }
  return done;
}

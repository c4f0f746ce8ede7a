#include "platform/windows/piecewise_copy.h"

#include <algorithm>
#include <vector>

#include "platform/filecopy.h"
#include "platform/windows/windows_calls.h"

namespace {

// Wine's ntdll has this export, Windows' none; Wine's CopyFileExW takes a
// progress routine and never calls it.
bool copy_tells_no_progress() {
  static const bool wine =
      GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
  return wine;
}

DWORD told(LPPROGRESS_ROUTINE progress, LPVOID data, LONGLONG in_all, LONGLONG done, DWORD reason) {
  LARGE_INTEGER whole{};
  whole.QuadPart = in_all;
  LARGE_INTEGER so_far{};
  so_far.QuadPart = done;
  return progress(whole, so_far, whole, so_far, 1, reason, nullptr, nullptr, data);
}

// The copy itself; on false the last error says why and the caller removes
// the destination.
bool copy_open(HANDLE source, HANDLE copy, LONGLONG in_all, LPPROGRESS_ROUTINE& progress, LPVOID data,
               LPBOOL cancel) {
  std::vector<char> piece(COPY_PIECE_SIZE);
  LONGLONG done = 0;
  DWORD reason = CALLBACK_STREAM_SWITCH;
  for (;;) {
    if (cancel != nullptr && *cancel) {
      SetLastError(ERROR_REQUEST_ABORTED);
      return false;
    }
    if (progress != nullptr) {
      const DWORD answer = told(progress, data, in_all, done, reason);
      if (answer == PROGRESS_CANCEL || answer == PROGRESS_STOP) {
        SetLastError(ERROR_REQUEST_ABORTED);
        return false;
      }
      if (answer == PROGRESS_QUIET) progress = nullptr;
    }
    reason = CALLBACK_CHUNK_FINISHED;
    DWORD read = 0;
    if (!windows_calls.read_file(source, piece.data(), static_cast<DWORD>(piece.size()), &read, nullptr))
      return false;
    if (read == 0) {
      // A source cut short meanwhile is no whole copy.
      if (done == in_all) return true;
      SetLastError(ERROR_HANDLE_EOF);
      return false;
    }
    if (write_fully(copy, piece.data(), read) != read) {
      if (GetLastError() == ERROR_SUCCESS) SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    done += read;
  }
}

}  // namespace

BOOL WINAPI copy_file_in_pieces(LPCWSTR from, LPCWSTR to, LPPROGRESS_ROUTINE progress, LPVOID data,
                                LPBOOL cancel, DWORD flags) {
  HANDLE source = windows_calls.create_file(from, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                            FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (source == INVALID_HANDLE_VALUE) return FALSE;
  BY_HANDLE_FILE_INFORMATION about{};
  if (!GetFileInformationByHandle(source, &about)) {
    const DWORD cause = GetLastError();
    windows_calls.close_handle(source);
    SetLastError(cause);
    return FALSE;
  }
  const DWORD disposition = (flags & COPY_FILE_FAIL_IF_EXISTS) != 0 ? CREATE_NEW : CREATE_ALWAYS;
  HANDLE copy = windows_calls.create_file(to, GENERIC_WRITE, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                                          nullptr);
  if (copy == INVALID_HANDLE_VALUE) {
    const DWORD cause = GetLastError();
    windows_calls.close_handle(source);
    SetLastError(cause);
    return FALSE;
  }
  const LONGLONG in_all = (static_cast<LONGLONG>(about.nFileSizeHigh) << 32) | about.nFileSizeLow;
  bool copied = copy_open(source, copy, in_all, progress, data, cancel);
  DWORD cause = copied ? ERROR_SUCCESS : GetLastError();
  if (copied && !SetFileTime(copy, nullptr, nullptr, &about.ftLastWriteTime)) {
    copied = false;
    cause = GetLastError();
  }
  windows_calls.close_handle(copy);
  windows_calls.close_handle(source);
  const DWORD kept = about.dwFileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                               FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
  if (copied && kept != 0 && !SetFileAttributesW(to, kept)) {
    copied = false;
    cause = GetLastError();
  }
  if (!copied) {
    SetFileAttributesW(to, FILE_ATTRIBUTE_NORMAL);
    windows_calls.delete_file(to);
    SetLastError(cause != ERROR_SUCCESS ? cause : ERROR_WRITE_FAULT);
    return FALSE;
  }
  return TRUE;
}

BOOL WINAPI copy_file_telling_progress(LPCWSTR from, LPCWSTR to, LPPROGRESS_ROUTINE progress,
                                       LPVOID data, LPBOOL cancel, DWORD flags) {
  if (progress != nullptr && copy_tells_no_progress())
    return copy_file_in_pieces(from, to, progress, data, cancel, flags);
  return CopyFileExW(from, to, progress, data, cancel, flags);
}

#include "platform/atomic_file.h"

#include <cerrno>
#include <windows.h>

#include "platform/file_identity.h"
#include "platform/system_stream.h"
#include "platform/unnamed_file.h"
#include "platform/windows/handle.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/windows_calls.h"

// The new content goes to a temporary file beside the target (Windows has
// no unnamed files), is flushed to disk and renamed over the target by
// MoveFileExW, which replaces it in one step and returns once the rename
// is on disk too. ReplaceFileW is not used: it carries more of the old
// file over, but under Wine it renames the original away and deletes it
// before the new file stands, so that a crash between leaves no target.
// A symbolic link at the target is replaced itself: following links is
// left to a later need, since Windows programs rarely make them.

file_replacement::~file_replacement() { discard(); }

std::FILE* file_replacement::open(const char* target) {
  discard();
  if (target == nullptr) {
    errno = EINVAL;
    return nullptr;
  }
  target_ = target;
  in_place_ = false;
  unnamed_ = false;
  linked_ = false;
  keep_owner_ = false;

  const std::wstring wide = to_wide_path(target_);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      errno = EISDIR;
      return nullptr;
    }
    // Opening for writing without changing anything tells whether the
    // file may be written, read-only attribute included.
    HANDLE probe = windows_calls.create_file(wide.c_str(), GENERIC_WRITE,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE) {
      set_errno_from_last_error();
      return nullptr;
    }
    windows_calls.close_handle(probe);
  } else if (GetLastError() != ERROR_FILE_NOT_FOUND) {
    set_errno_from_last_error();
    return nullptr;
  }

  native_file file = open_file_beside(target_, temporary_);
  if (!file.valid()) return nullptr;
  if (open_stream(file) == nullptr) remove_temporary();
  return stream_;
}

// Windows' errno has no ESTALE; ENOTRECOVERABLE is none that a file call
// here gives.
const int file_replacement::REPLACED_MEANWHILE = ENOTRECOVERABLE;

bool file_replacement::commit() {
  bool written = false;
  std::FILE* stream = take_flushed_stream(written);
  if (stream == nullptr) return false;
  const native_file file = file_;
  file_ = native_file();
  if (written && !windows_calls.flush_file_buffers(handle_of(file))) {
    set_errno_from_last_error();
    written = false;
  }
  if (written) committed_ = identity_of_handle(file);
  int cause = errno;
  // The stream owns the handle: closing it closes the file, which must be
  // closed before it can be renamed.
  if (std::fclose(stream) != 0 && written) {
    written = false;
    cause = errno;
  }
  // MoveFileExW has no exchange of names: the file under the name is looked
  // at just before, which leaves a moment in which the game's save could
  // still come in between.
  if (written && expected_.known && identity_of_path(target_.c_str()) != expected_) {
    written = false;
    cause = REPLACED_MEANWHILE;
  }
  if (written && !windows_calls.move_file(to_wide_path(temporary_).c_str(),
                                          to_wide_path(target_).c_str(),
                                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    set_errno_from_last_error();
    written = false;
    cause = errno;
  }
  // The rename gave the file a new name, not a new version: its identity
  // as taken before the rename still holds.
  return end_commit(written, cause);
}

void file_replacement::remove_temporary() {
  if (temporary_.empty()) return;
  windows_calls.delete_file(to_wide_path(temporary_).c_str());
  temporary_.clear();
}

#include "platform/file_copy.h"

#include <cerrno>
#include <windows.h>

#include "platform/unnamed_file.h"
#include "platform/windows/handle.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/windows_calls.h"

// A copy goes by CopyFileExW into a temporary file beside the destination
// and is renamed over it by MoveFileExW once complete, so that a copy cut
// short never stands under the destination's name. CopyFileExW tells its
// progress after each chunk of its own choosing (under Wine, whose
// CopyFileExW tells none, the call table's copy goes in pieces itself); a piece of the toolset's
// size is told whenever the bytes done pass one, so that a window asked
// between them answers as often as on Linux, and a false answer cancels.
// Windows has no permission bits: the source's read-only attribute comes
// along with the copy.

namespace {

struct progress_state {
  const copy_progress* progress;
  long long told = 0;  // the bytes done when progress was last told
  bool stopped = false;
};

DWORD CALLBACK tell_progress(LARGE_INTEGER in_all, LARGE_INTEGER done, LARGE_INTEGER, LARGE_INTEGER,
                             DWORD, DWORD, HANDLE, HANDLE, LPVOID data) {
  progress_state& state = *static_cast<progress_state*>(data);
  if (!*state.progress) return PROGRESS_CONTINUE;
  const bool piece_done = done.QuadPart - state.told >= static_cast<long long>(COPY_PIECE_SIZE);
  const bool finished = done.QuadPart == in_all.QuadPart && done.QuadPart != state.told;
  if (!piece_done && !finished) return PROGRESS_CONTINUE;
  state.told = done.QuadPart;
  if ((*state.progress)(done.QuadPart, in_all.QuadPart)) return PROGRESS_CONTINUE;
  state.stopped = true;
  return PROGRESS_CANCEL;
}

// A name beside destination for the copy to be made under; "" (errno set)
// when none is free. The name is taken by an empty file until the copy
// replaces it, so that no other copy can be given it meanwhile.
std::string temporary_beside(const std::string& destination) {
  std::string temporary;
  native_file file = open_file_beside(destination, temporary);
  if (!file.valid()) return "";
  windows_calls.close_handle(handle_of(file));
  return temporary;
}

}  // namespace

bool copy_file(const char* source, const char* destination, bool synced,
               const copy_progress& progress, on_taken_name taken,
               const before_naming& naming, made_copy* made) {
  // CopyFileExW takes no look at the copy that could tell more.
  if (made != nullptr) *made = made_copy();
  if (source == nullptr || destination == nullptr) {
    errno = EINVAL;
    return false;
  }
  const std::wstring from = to_wide_path(source);
  const DWORD attributes = GetFileAttributesW(from.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    set_errno_from_last_error();
    return false;
  }
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    errno = EINVAL;  // a folder is not copied
    return false;
  }
  const std::string temporary = temporary_beside(destination);
  if (temporary.empty()) return false;
  const std::wstring copy = to_wide_path(temporary);
  const std::wstring to = to_wide_path(destination);

  progress_state state{&progress};
  BOOL cancel = FALSE;
  bool copied = windows_calls.copy_file(from.c_str(), copy.c_str(), tell_progress, &state, &cancel, 0) != 0;
  int cause = copied ? 0 : (state.stopped ? ECANCELED : errno_from_windows_error(GetLastError()));
  if (copied && synced) {
    HANDLE file = windows_calls.create_file(copy.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                            FILE_ATTRIBUTE_NORMAL, nullptr);
    copied = file != INVALID_HANDLE_VALUE && windows_calls.flush_file_buffers(file);
    if (!copied) cause = errno_from_windows_error(GetLastError());
    if (file != INVALID_HANDLE_VALUE) windows_calls.close_handle(file);
  }
  if (copied && taken == on_taken_name::fail &&
      GetFileAttributesW(to.c_str()) != INVALID_FILE_ATTRIBUTES) {
    // MoveFileExW without MOVEFILE_REPLACE_EXISTING would refuse too; the
    // look first gives the same errno on both systems.
    copied = false;
    cause = EEXIST;
  }
  if (copied && naming && !naming()) {
    copied = false;
    cause = ECANCELED;
  }
  const DWORD replace = taken == on_taken_name::replace ? MOVEFILE_REPLACE_EXISTING : 0;
  if (copied && !windows_calls.move_file(copy.c_str(), to.c_str(), replace | MOVEFILE_WRITE_THROUGH)) {
    copied = false;
    cause = GetLastError() == ERROR_ALREADY_EXISTS ? EEXIST : errno_from_windows_error(GetLastError());
  }
  if (!copied) {
    // A cut copy is removed; the read-only attribute it may have taken from
    // its source is taken off first.
    SetFileAttributesW(copy.c_str(), FILE_ATTRIBUTE_NORMAL);
    windows_calls.delete_file(copy.c_str());
    errno = cause != 0 ? cause : EIO;
  }
  return copied;
}

// Only the Linux setup package unpacks into a temporary folder whose files
// could be linked; here the install copies them.
bool link_file_in_place(const char*, const char*, on_taken_name, const before_naming&) {
  errno = ENOSYS;
  return false;
}

bool link_file_content_synced(const char*, const char*) {
  // Not offered here yet: a caller copies instead (copy_file_synced).
  errno = ENOTSUP;
  return false;
}

bool write_file_replacing(const char* destination, const std::string& text,
                          const before_naming& naming) {
  if (destination == nullptr) return false;
  std::string temporary;
  native_file file = open_file_beside(destination, temporary);
  if (!file.valid()) return false;
  HANDLE handle = handle_of(file);
  bool written = write_fully(handle, text.data(), text.size()) == text.size();
  windows_calls.close_handle(handle);
  const std::wstring from = to_wide_path(temporary);
  written = written && (!naming || naming());
  written = written && windows_calls.move_file(from.c_str(), to_wide_path(destination).c_str(),
                                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!written) windows_calls.delete_file(from.c_str());
  return written;
}

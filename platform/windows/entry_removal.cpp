#include "platform/entry_removal.h"

#include <cerrno>
#include <windows.h>

#include "platform/windows/wide_text.h"
#include "platform/windows/windows_calls.h"

// Windows has no removal relative to an open folder. Instead each folder on
// the way is held open, without the right for others to delete or rename
// it, from the moment it is checked to be a real folder (no link, no
// junction) until the entry below is removed: none of them can be swapped
// for a link meanwhile.

namespace {

removal with(removal_result result, int error = 0) { return removal{result, error}; }

class held_folders {
 public:
  held_folders() = default;
  ~held_folders() {
    for (HANDLE folder : folders_) windows_calls.close_handle(folder);
  }
  held_folders(const held_folders&) = delete;
  held_folders& operator=(const held_folders&) = delete;

  // Holds path, which must be a folder; with real_only, one that is no
  // link or junction either.
  removal hold(const std::string& path, bool real_only) {
    HANDLE folder = windows_calls.create_file(
        to_wide_path(path).c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | (real_only ? FILE_FLAG_OPEN_REPARSE_POINT : 0),
        nullptr);
    if (folder == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
        return with(removal_result::missing);
      return with(removal_result::failed, errno_from_windows_error(error));
    }
    folders_.push_back(folder);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(folder, &info))
      return with(removal_result::failed, errno_from_windows_error(GetLastError()));
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        (real_only && (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0))
      return with(removal_result::not_entered);
    return with(removal_result::removed);
  }

 private:
  std::vector<HANDLE> folders_;
};

removal result_of_removal(bool removed) {
  if (removed) return with(removal_result::removed);
  const DWORD error = GetLastError();
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
    return with(removal_result::missing);
  return with(removal_result::failed, errno_from_windows_error(error));
}

}  // namespace

removal remove_entry(const std::string& base, const std::vector<std::string>& names, bool folder) {
  if (names.empty()) return with(removal_result::failed, EINVAL);
  held_folders held;
  // The base is trusted as it stands, links followed.
  std::string path = base;
  removal step = held.hold(path, false);
  if (step.result != removal_result::removed) {
    if (step.result == removal_result::not_entered) return with(removal_result::failed, ENOTDIR);
    return step;
  }
  for (std::size_t i = 0; i + 1 < names.size(); ++i) {
    path += "\\" + names[i];
    step = held.hold(path, true);
    if (step.result != removal_result::removed) return step;
  }
  const std::wstring entry = to_wide_path(path + "\\" + names.back());
  const DWORD attributes = GetFileAttributesW(entry.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return result_of_removal(false);
  const bool is_folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  const bool is_link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  // A link to a folder is removed as a folder (the link itself goes, what
  // it points at stays); a file's link as a file. A folder where a file
  // was asked for is refused as unlink refuses it.
  if (is_folder && (folder || is_link)) return result_of_removal(windows_calls.remove_directory(entry.c_str()));
  if (is_folder) return with(removal_result::failed, EISDIR);
  if (folder && !is_link) return with(removal_result::failed, ENOTDIR);
  return result_of_removal(windows_calls.delete_file(entry.c_str()));
}

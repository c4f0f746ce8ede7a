#include "platform/dirsearch.h"

#include <cstring>
#include <cwchar>
#include <string>
#include <windows.h>

#include "platform/windows/wide_text.h"
#include "platform/windows/windows_calls.h"

namespace {

std::time_t unix_time(const FILETIME& stamp) {
  // FILETIME counts 100-nanosecond steps from 1601-01-01.
  constexpr std::uint64_t steps_per_second = 10000000ULL;
  constexpr std::uint64_t seconds_1601_to_1970 = 11644473600ULL;
  std::uint64_t steps = (static_cast<std::uint64_t>(stamp.dwHighDateTime) << 32) |
                        stamp.dwLowDateTime;
  std::uint64_t seconds = steps / steps_per_second;
  return seconds < seconds_1601_to_1970 ? 0
                                        : static_cast<std::time_t>(seconds - seconds_1601_to_1970);
}

bool is_dot_entry(const wchar_t* name) {
  return std::wcscmp(name, L".") == 0 || std::wcscmp(name, L"..") == 0;
}

void fill_record(const WIN32_FIND_DATAW& found, find_record* record) {
  std::memset(record, 0, sizeof *record);
  std::string name = to_utf8(found.cFileName);
  std::strncpy(record->name, name.c_str(), FIND_NAME_SIZE - 1);
  record->attrib = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? FIND_ATTR_DIRECTORY : 0;
  record->time_create = unix_time(found.ftCreationTime);
  record->time_access = unix_time(found.ftLastAccessTime);
  record->time_write = unix_time(found.ftLastWriteTime);
  record->size = (static_cast<std::uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
}

// Steps past "." and ".."; false at the end.
bool skip_dot_entries(HANDLE search, WIN32_FIND_DATAW& found) {
  while (is_dot_entry(found.cFileName))
    if (!FindNextFileW(search, &found)) return false;
  return true;
}

}  // namespace

find_search_handle start_find(const char* spec, find_record* record) {
  if (spec == nullptr || record == nullptr || *spec == '\0') return NO_FIND_SEARCH;
  std::string pattern(spec);
  // A folder alone (ending in a separator) lists everything in it, as on
  // Linux.
  if (pattern.back() == '/' || pattern.back() == '\\') pattern += '*';
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileExW(to_wide_path(pattern).c_str(), FindExInfoBasic, &found,
                                   FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return NO_FIND_SEARCH;
  if (!skip_dot_entries(search, found)) {
    FindClose(search);
    return NO_FIND_SEARCH;
  }
  fill_record(found, record);
  return reinterpret_cast<find_search_handle>(search);
}

int continue_find(find_search_handle handle, find_record* record) {
  if (handle == NO_FIND_SEARCH || record == nullptr) return -1;
  HANDLE search = reinterpret_cast<HANDLE>(handle);
  WIN32_FIND_DATAW found{};
  if (!FindNextFileW(search, &found) || !skip_dot_entries(search, found)) return -1;
  fill_record(found, record);
  return 0;
}

int end_find(find_search_handle handle) {
  if (handle == NO_FIND_SEARCH) return -1;
  return FindClose(reinterpret_cast<HANDLE>(handle)) ? 0 : -1;
}

std::string find_name_any_case(const std::string& folder, const std::string& name) {
  // Windows matches names without regard to case itself; the name as the
  // folder holds it is the one found.
  std::string base = folder.empty() ? "." : folder;
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileExW(to_wide_path(base + "\\" + name).c_str(), FindExInfoBasic, &found,
                                   FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return "";
  FindClose(search);
  return to_utf8(found.cFileName);
}

bool list_folder(const std::string& folder, std::vector<folder_entry>& entries) {
  entries.clear();
  std::string pattern = folder.empty() ? std::string(".") : folder;
  if (pattern.back() != '/' && pattern.back() != '\\') pattern += '\\';
  pattern += '*';
  WIN32_FIND_DATAW found{};
  HANDLE search = windows_calls.find_first_file(to_wide_path(pattern).c_str(), FindExInfoBasic, &found,
                                                FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) {
    // Nothing matched, in a folder that could be read: an empty listing.
    if (GetLastError() == ERROR_FILE_NOT_FOUND) return true;
    set_errno_from_last_error();
    return false;
  }
  bool listed = true;
  for (;;) {
    if (!is_dot_entry(found.cFileName)) {
      folder_entry entry;
      entry.name = to_utf8(found.cFileName);
      // A junction or a link to a folder is not the folder itself.
      entry.folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
                     (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
      entries.push_back(entry);
    }
    if (windows_calls.find_next_file(search, &found)) continue;
    if (GetLastError() != ERROR_NO_MORE_FILES) {
      set_errno_from_last_error();
      listed = false;
    }
    break;
  }
  const int cause = errno;
  FindClose(search);
  errno = cause;
  return listed;
}

// Directory search over a wildcard pattern, one entry at a time.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// The attribute bit of a directory entry that is itself a directory.
constexpr unsigned FIND_ATTR_DIRECTORY = 16;

constexpr int FIND_NAME_SIZE = 260;

// One entry found by a search.
struct find_record {
  unsigned attrib;        // FIND_ATTR_DIRECTORY for folders, 0 otherwise
  std::time_t time_create;
  std::time_t time_access;
  std::time_t time_write;
  std::uint64_t size;
  char name[FIND_NAME_SIZE];  // the entry's name, without its folder
};

using find_search_handle = std::intptr_t;
constexpr find_search_handle NO_FIND_SEARCH = -1;

// Starts a search for spec, a path whose last component may hold the
// wildcards * and ?; "." and ".." are never reported. Fills record with the
// first match and returns the search's handle, or NO_FIND_SEARCH when nothing
// matched (no search is left open then).
find_search_handle start_find(const char* spec, find_record* record);

// Fills record with the next match: 0, or -1 when there are no more.
int continue_find(find_search_handle handle, find_record* record);

// Ends a search: 0 on success, -1 on failure.
int end_find(find_search_handle handle);

// The entry of folder named name without regard to the case of ASCII
// letters, as on Windows: name itself when it exists as written, otherwise
// the first such name in byte order. Empty when there is none.
std::string find_name_any_case(const std::string& folder, const std::string& name);

// One entry that a listing of a folder found.
struct folder_entry {
  std::string name;
  bool folder = false;  // a folder itself; a link to one is no folder here
};

// The entries of folder but "." and "..", in the order the system gives
// them. False, with errno telling why, when the folder cannot be listed to
// its end (it cannot be opened or read): a folder that cannot be read is
// never taken for an empty one.
bool list_folder(const std::string& folder, std::vector<folder_entry>& entries);

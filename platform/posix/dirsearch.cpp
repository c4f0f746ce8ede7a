#include "platform/dirsearch.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <strings.h>
#include <string>
#include <sys/stat.h>

#include "platform/posix/posix_calls.h"

namespace {

// What one open search needs between calls.
struct search_state {
  DIR* dir;
  std::string folder;   // with its trailing separator, or empty for "."
  std::string pattern;  // the last component of the search pattern
};

void fill_record(const search_state& search, const char* name,
                 find_record* record) {
  std::memset(record, 0, sizeof *record);
  std::strncpy(record->name, name, FIND_NAME_SIZE - 1);
  struct stat info {};
  std::string full = search.folder + name;
  if (stat(full.c_str(), &info) != 0 && lstat(full.c_str(), &info) != 0) return;
  record->attrib = S_ISDIR(info.st_mode) ? FIND_ATTR_DIRECTORY : 0;
  record->time_create = info.st_ctime;
  record->time_access = info.st_atime;
  record->time_write = info.st_mtime;
  record->size = static_cast<std::uint64_t>(info.st_size);
}

// Reads entries until one matches the pattern; false at the end.
bool next_match(search_state& search, find_record* record) {
  while (dirent* entry = readdir(search.dir)) {
    if (std::strcmp(entry->d_name, ".") == 0 ||
        std::strcmp(entry->d_name, "..") == 0)
      continue;
    if (fnmatch(search.pattern.c_str(), entry->d_name, 0) != 0) continue;
    fill_record(search, entry->d_name, record);
    return true;
  }
  return false;
}

}  // namespace

find_search_handle start_find(const char* spec, find_record* record) {
  if (spec == nullptr || record == nullptr || *spec == '\0') return NO_FIND_SEARCH;
  std::string text(spec);
  std::string::size_type cut = text.rfind('/');
  auto* search = new search_state{nullptr, "", text};
  if (cut != std::string::npos) {
    search->folder = text.substr(0, cut + 1);
    search->pattern = text.substr(cut + 1);
  }
  if (search->pattern.empty()) search->pattern = "*";
  search->dir = opendir(search->folder.empty() ? "." : search->folder.c_str());
  if (search->dir == nullptr || !next_match(*search, record)) {
    if (search->dir != nullptr) closedir(search->dir);
    delete search;
    return NO_FIND_SEARCH;
  }
  return reinterpret_cast<find_search_handle>(search);
}

int continue_find(find_search_handle handle, find_record* record) {
  if (handle == NO_FIND_SEARCH || record == nullptr) return -1;
  auto* search = reinterpret_cast<search_state*>(handle);
  return next_match(*search, record) ? 0 : -1;
}

int end_find(find_search_handle handle) {
  if (handle == NO_FIND_SEARCH) return -1;
  auto* search = reinterpret_cast<search_state*>(handle);
  int result = closedir(search->dir) == 0 ? 0 : -1;
  delete search;
  return result;
}

std::string find_name_any_case(const std::string& folder, const std::string& name) {
  const std::string base = folder.empty() ? "." : folder;
  struct stat info {};
  if (lstat((base + "/" + name).c_str(), &info) == 0) return name;
  DIR* dir = opendir(base.c_str());
  if (dir == nullptr) return "";
  std::string found;
  while (dirent* entry = readdir(dir)) {
    if (strcasecmp(entry->d_name, name.c_str()) != 0) continue;
    if (found.empty() || std::strcmp(entry->d_name, found.c_str()) < 0) found = entry->d_name;
  }
  closedir(dir);
  return found;
}

bool list_folder(const std::string& folder, std::vector<folder_entry>& entries) {
  entries.clear();
  const int fd = posix_calls.open(folder.empty() ? "." : folder.c_str(),
                                  O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return false;
  DIR* dir = fdopendir(fd);
  if (dir == nullptr) {
    const int cause = errno;
    posix_calls.close(fd);
    errno = cause;
    return false;
  }
  // readdir tells its end and its failure apart only by errno.
  errno = 0;
  while (dirent* entry = readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    folder_entry found;
    found.name = entry->d_name;
    found.folder = entry->d_type == DT_DIR;
    // Some file systems leave the kind to a look at the entry.
    struct stat info {};
    if (entry->d_type == DT_UNKNOWN &&
        posix_calls.fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0)
      found.folder = S_ISDIR(info.st_mode);
    entries.push_back(found);
    errno = 0;
  }
  const int cause = errno;
  closedir(dir);
  errno = cause;
  return cause == 0;
}

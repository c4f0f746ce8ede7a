#include "platform/dirs.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>

bool get_current_dir(char* buffer, std::size_t size) {
  if (buffer == nullptr || size == 0) return false;
  return getcwd(buffer, size) != nullptr;
}

bool set_current_dir(const char* path) {
  return path != nullptr && chdir(path) == 0;
}

std::string absolute_path(const std::string& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.lexically_normal().string();
}

bool name_taken(const char* path) {
  struct stat info {};
  return path != nullptr && lstat(path, &info) == 0;
}

bool is_directory(const char* path) {
  struct stat info {};
  return path != nullptr && stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

bool is_enterable_directory(const char* path) {
  if (path == nullptr || *path == '\0') return false;
  // Looking up "." in path needs path to be a directory that may be
  // searched, and the search right on "." is the one a change of directory
  // needs; the effective ids decide, as they do for chdir.
  std::string inside = std::string(path) + "/.";
  return faccessat(AT_FDCWD, inside.c_str(), X_OK, AT_EACCESS) == 0;
}

int make_directory(const char* path) {
  if (mkdir(path, 0777) == 0) return 0;
  return errno != 0 ? errno : EIO;
}

#include "platform/dirs.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/posix_calls.h"
#include "platform/utf8_path.h"

std::string path_root(const std::string& path) {
  return !path.empty() && path[0] == '/' ? "/" : "";
}

bool is_path_separator(char c) { return c == '/'; }

bool get_current_dir(char* buffer, std::size_t size) {
  if (buffer == nullptr || size == 0) return false;
  return getcwd(buffer, size) != nullptr;
}

bool set_current_dir(const char* path) {
  return path != nullptr && chdir(path) == 0;
}

std::string absolute_path(const std::string& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path_from_utf8(path), error);
  return error ? path : utf8_of(absolute.lexically_normal());
}

bool name_taken(const char* path) {
  struct stat info {};
  return path != nullptr && posix_calls.lstat(path, &info) == 0;
}

bool is_directory(const char* path) {
  struct stat info {};
  return path != nullptr && posix_calls.stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

bool is_enterable_directory(const char* path) {
  if (path == nullptr || *path == '\0') return false;
  // Looking up "." in path needs path to be a directory that may be
  // searched, and the search right on "." is the one a change of directory
  // needs; the effective ids decide, as they do for chdir.
  std::string inside = std::string(path) + "/.";
  return posix_calls.faccessat(AT_FDCWD, inside.c_str(), X_OK, AT_EACCESS) == 0;
}

int make_directory(const char* path) {
  if (posix_calls.mkdir(path, 0777) == 0) return 0;
  return errno != 0 ? errno : EIO;
}

std::FILE* create_new_file(const char* path, bool read_too) {
  if (path == nullptr) {
    errno = EINVAL;
    return nullptr;
  }
  // O_EXCL alone already refuses a link at path; O_NOFOLLOW says so twice.
  int fd = posix_calls.open(
      path, (read_too ? O_RDWR : O_WRONLY) | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  std::FILE* stream = fdopen(fd, read_too ? "w+" : "w");
  if (stream == nullptr) {
    // The empty file just made goes again, unless another took its name.
    int cause = errno;
    struct stat made {}, named {};
    if (posix_calls.fstat(fd, &made) == 0 && posix_calls.lstat(path, &named) == 0 &&
        made.st_dev == named.st_dev && made.st_ino == named.st_ino)
      posix_calls.unlink(path);
    posix_calls.close(fd);
    errno = cause;
  }
  return stream;
}

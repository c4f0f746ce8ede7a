#include "platform/dirs.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

bool get_current_dir(char* buffer, std::size_t size) {
  if (buffer == nullptr || size == 0) return false;
  return getcwd(buffer, size) != nullptr;
}

bool set_current_dir(const char* path) {
  return path != nullptr && chdir(path) == 0;
}

bool is_directory(const char* path) {
  struct stat info {};
  return path != nullptr && stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

int make_directory(const char* path) {
  if (mkdir(path, 0777) == 0) return 0;
  return errno != 0 ? errno : EIO;
}

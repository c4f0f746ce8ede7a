#include "platform/file_system_sync.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <set>

#include "platform/posix/posix_calls.h"

bool sync_file_systems(const std::vector<std::string>& folders) {
  std::set<dev_t> synced;
  bool all = true;
  for (const std::string& folder : folders) {
    struct stat info {};
    if (posix_calls.stat(folder.c_str(), &info) != 0) {
      all = false;
      continue;
    }
    if (!synced.insert(info.st_dev).second) continue;
    const int fd = posix_calls.open(folder.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) {
      all = false;
      continue;
    }
    if (posix_calls.syncfs(fd) != 0) all = false;
    posix_calls.close(fd);
  }
  return all;
}

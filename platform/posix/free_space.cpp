#include "platform/free_space.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

file_system_room room_for(const std::string& path) {
  file_system_room room;
  std::string folder = path;
  for (;;) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    struct stat info {};
    struct statvfs space {};
    if (stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
        statvfs(folder.c_str(), &space) == 0) {
      room.known = true;
      room.device = static_cast<std::uint64_t>(info.st_dev);
      room.available = static_cast<std::uint64_t>(space.f_bavail) * space.f_frsize;
      room.folder = folder;
      return room;
    }
    if (folder == "/" || folder == ".") return room;
    const std::size_t slash = folder.rfind('/');
    if (slash == std::string::npos) {
      folder = ".";
    } else {
      folder = slash == 0 ? "/" : folder.substr(0, slash);
    }
  }
}

#include "platform/instance_lock.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/name_digest.h"
#include "platform/posix/descriptor.h"

namespace {

// A folder that only this user can write to: not a link, owned by the
// user, no access for the group or others.
bool is_own_private_folder(const struct stat& info) {
  return S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & 077) == 0;
}

enum class folder_state { usable, missing, refused };

// The runtime folder, else a folder of the user's own below the temporary
// folder, made when it is missing; folder receives it either way.
folder_state lock_folder(std::string& folder) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && *runtime == '/') {
    folder = runtime;
    struct stat info {};
    // The runtime folder is the system's promise of a private folder;
    // it is still checked, since anyone may set the variable.
    if (lstat(folder.c_str(), &info) == 0)
      return is_own_private_folder(info) ? folder_state::usable : folder_state::refused;
  }
  const char* temporary = std::getenv("TMPDIR");
  folder = std::string(temporary != nullptr && *temporary == '/' ? temporary : "/tmp") +
           "/toolset-" + std::to_string(getuid());
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return folder_state::missing;
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0) return folder_state::missing;
  return is_own_private_folder(info) ? folder_state::usable : folder_state::refused;
}

bool same_file(const struct stat& one, const struct stat& other) {
  return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

}  // namespace

instance_lock::~instance_lock() { release(); }

instance_lock::attempt instance_lock::try_take(const std::string& name) {
  if (holder_.valid()) return attempt::taken;
  refused_path_.clear();
  std::string folder;
  switch (lock_folder(folder)) {
    case folder_state::usable:
      break;
    case folder_state::missing:
      return attempt::failed;
    case folder_state::refused:
      refused_path_ = folder;
      return attempt::refused;
  }
  const std::string path = folder + "/toolset-" + name_digest(name) + ".lock";
  // A holder removes the file as it lets go: a file taken after its
  // removal is no lock any more, and the name is opened again.
  for (int tries = 0; tries < 100; ++tries) {
    const int descriptor =
        open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (descriptor < 0) {
      if (errno != ELOOP) return attempt::failed;
      refused_path_ = path;
      return attempt::refused;
    }
    struct stat opened {};
    if (fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode) ||
        opened.st_uid != getuid()) {
      close(descriptor);
      refused_path_ = path;
      return attempt::refused;
    }
    int locked;
    do {
      locked = flock(descriptor, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
      const bool busy = errno == EWOULDBLOCK;
      close(descriptor);
      return busy ? attempt::busy : attempt::failed;
    }
    struct stat named {};
    if (lstat(path.c_str(), &named) == 0 && same_file(named, opened)) {
      holder_ = handle_of(descriptor);
      path_ = path;
      return attempt::taken;
    }
    close(descriptor);
  }
  return attempt::failed;
}

void instance_lock::release() {
  if (!holder_.valid()) return;
  // Removed while still held, so that no one takes the file in between.
  unlink(path_.c_str());
  close(descriptor_of(holder_));
  holder_ = native_file();
  path_.clear();
}
